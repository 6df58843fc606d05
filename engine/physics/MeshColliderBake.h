#pragma once
// MeshColliderBake: pre-computes a mesh collider's shape on a worker and gives the collider its
// mesh on the main thread once the job is seen complete. The owner (a voxel object, say) keeps
// one, starts a bake after each new mesh and polls it once per frame; the main thread never
// waits for the job, except when the bake is destroyed while its job still runs.
//
//   MeshColliderBake bake;                     // a member of the owning component
//   bake.Start(*collider, mesh);               // main thread: copies the triangles, schedules
//   ... every frame: if (bake.Poll()) { /* the collider has the new mesh */ }
//
// A copy of the owner gets an idle bake of its own.

#include <memory>

#include "engine/core/Component.h"
#include "engine/jobs/JobSystem.h"

namespace engine {

class MeshCollider;
class MeshShapeBakeJob;
struct MeshData;

class MeshColliderBake {
public:
    MeshColliderBake();
    /// An idle bake: a running job belongs to the original only.
    MeshColliderBake(const MeshColliderBake&);
    MeshColliderBake& operator=(const MeshColliderBake&) = delete;
    /// Waits for a job still running (the only wait there is).
    ~MeshColliderBake();

    /// Copies `mesh` for `collider` (with the collider's convex flag) and schedules the bake on
    /// the collider engine's jobs. False, with nothing done, when either is missing or a bake is
    /// still running.
    bool Start(MeshCollider& collider, std::shared_ptr<const MeshData> mesh);
    /// A bake was started and not yet handed over.
    bool IsRunning() const { return running_; }
    /// The job has completed (false when idle).
    bool IsCompleted() const;
    /// When the job has completed: hands the shape to the world and the mesh to the collider
    /// (if the collider still exists) and returns true. Otherwise returns false at once.
    bool Poll();

private:
    std::unique_ptr<MeshShapeBakeJob> job_;
    JobHandle handle_;
    JobSystem* jobs_ = nullptr;
    Ref<MeshCollider> collider_;
    std::shared_ptr<const MeshData> mesh_;
    bool running_ = false;
};

}  // namespace engine
