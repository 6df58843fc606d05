#pragma once
// Pre-computes the collision shape of a voxel object's new mesh on a worker and hands it to the
// object's mesh collider once the job is seen complete. The voxel object owns one, starts a bake
// from its frame step after each new mesh and polls it once per frame; the main thread waits for
// the job only when the baker is disposed while it runs.

#include <cstdint>
#include <memory>

#include "engine/base/MeshData.h"
#include "engine/core/Component.h"
#include "engine/physics/MeshColliderBake.h"
#include "voxel/jobs/VoxelJob.h"

namespace engine {
class MeshCollider;
}

namespace Frangor {

/// What one bake was asked for: the mesh's identity and the convex flag.
struct MeshBakeInformation {
    std::uint64_t InstanceID = 0;
    bool Convex = false;
};

/// The worker side of a bake; the physics layer's bake helper runs the job itself.
struct ColliderBakeJob {
    MeshBakeInformation bakeInfo;
};

class ColliderBaker final : public VoxelJob {
public:
    ColliderBaker();
    ~ColliderBaker() override;

    /// Nothing when either is missing; else remembers both and schedules the shape job for the
    /// mesh's identity and the collider's convex flag.
    void BakeCollider(engine::MeshCollider* mc, std::shared_ptr<const engine::MeshData> m);
    /// True once the scheduled job has completed; also true when nothing was scheduled, so an
    /// impossible bake never holds its object.
    bool isCompleted() const;
    /// Hands the shape and the mesh to the collider, if the collider still exists. Call once
    /// isCompleted() holds.
    void FinishBaking();
    /// Waits for a running job and drops it.
    void DisposeAll() override;

    ColliderBakeJob bakeJob;
    engine::Ref<engine::MeshCollider> collider;
    std::shared_ptr<const engine::MeshData> mesh;

private:
    std::unique_ptr<engine::MeshColliderBake> handle_;
};

}  // namespace Frangor
