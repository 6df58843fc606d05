#pragma once
// The collider of a large voxel object as a set of per-region triangle meshes: the grid is cut
// into cubes of `regionSize` cells, each with its own mesh collider on a child of the collider's
// node ("Collider Region"), all moving with the same body. A bake copies the grid on a worker
// (the object keeps its cells unchanged until ReadsGrid() is false), then a second job compares
// every region (with its one-cell shell, which decides the faces on its sides) against the last
// bake and builds the faces and the collision shape of the changed ones only; the frame step
// that sees the job complete hands those shapes to their colliders. A small cut therefore
// re-bakes a few regions, not the whole object.
//
// VoxelObjBase owns one when its mesh settings ask for regions and its collider is a non-convex
// mesh collider; it starts a bake after each new mesh and polls it once per frame, as it does
// the whole-mesh ColliderBaker. The main thread waits for the jobs only in Dispose, and for the
// copy when the object releases its grid while the copy still runs.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/VoxelJob.h"

namespace engine {
class BakedMeshShape;
class GameObject;
class MeshCollider;
struct MeshData;
}  // namespace engine

namespace Frangor {

/// The worker side: compares regions and builds the changed ones. Reads only its own copies.
struct RegionBakeJob final : engine::Job {
    struct Rebuilt {
        int region = 0;
        /// The region's faces (positions and 32-bit indices); null for a region without any.
        std::shared_ptr<engine::MeshData> mesh;
        std::shared_ptr<engine::BakedMeshShape> shape;
    };

    // Input, written on the main thread while the job is idle.
    std::vector<Voxel> cells;
    glm::ivec3 length{0};
    int regionSize = 16;
    float voxelSize = 1.0f;

    // Kept between runs, touched by the job only.
    std::vector<std::vector<std::uint64_t>> signatures;  ///< per region; empty: never built
    std::vector<std::uint8_t> built;                     ///< per region

    // Output, read on the main thread once the job is seen complete.
    std::vector<Rebuilt> rebuilt;
    std::size_t trianglesBuilt = 0;

    void Execute() override;
    glm::ivec3 RegionCount() const;

private:
    bool Solid(int x, int y, int z) const;
    void Signature(glm::ivec3 lo, glm::ivec3 hi, std::vector<std::uint64_t>& out) const;
    void BuildRegion(glm::ivec3 lo, glm::ivec3 hi, std::vector<glm::vec3>& positions,
                     std::vector<std::uint32_t>& indices);

    std::vector<std::uint64_t> scratch_;
    std::vector<std::uint8_t> mask_;
};

class RegionColliderBaker final : public VoxelJob {
public:
    explicit RegionColliderBaker(int regionSize);
    ~RegionColliderBaker() override;

    /// Schedules a copy of `grid` and the bake after it on `jobs`. False, with nothing done,
    /// while an earlier bake's job still runs (a completed one is handed over first). `grid`
    /// must keep its cells unchanged and stay alive while ReadsGrid(). `node` is the collider's
    /// object; the regions' colliders are made on children of it when the bake is handed over.
    bool Bake(engine::JobSystem& jobs, const VoxelData& grid, float voxelSize,
              engine::GameObject& node);
    /// The copy of the grid given to the last Bake has not completed yet.
    bool ReadsGrid() const;
    /// Main thread: waits for that copy (before the grid is freed).
    void WaitForGridRead();
    /// No bake running, or the running one has completed.
    bool IsCompleted() const;
    /// Main thread, once IsCompleted(): gives each re-baked region's collider its new shape and
    /// mesh (making the collider when a region first gets faces). Nothing after Reset.
    void Finish();
    /// Drops every region's shape; the next bake builds every region again.
    void Reset();
    /// Waits for a running job and drops the shapes' bookkeeping.
    void DisposeAll() override;

    int RegionSize() const { return job_.regionSize; }
    /// Triangles built by the last finished bake, and of all regions now held.
    std::size_t LastTrianglesBuilt() const { return lastBuilt_; }
    std::size_t TrianglesHeld() const;
    std::size_t RegionsRebuiltLast() const { return lastRegions_; }
    /// The colliders made so far, one per region that ever had faces.
    std::vector<engine::MeshCollider*> Colliders() const;

private:
    /// Copies the object's cells into the bake job's input, on a worker.
    struct GridCopyJob final : engine::Job {
        const VoxelData* grid = nullptr;
        std::vector<Voxel>* cells = nullptr;
        void Execute() override;
    };

    RegionBakeJob job_;
    GridCopyJob copy_;
    engine::JobHandle copyHandle_;
    engine::JobHandle handle_;
    engine::JobSystem* jobs_ = nullptr;
    bool running_ = false;
    bool resetPending_ = false;
    engine::ObjectRef node_;
    std::vector<engine::Ref<engine::MeshCollider>> colliders_;  // per region
    std::vector<std::size_t> triangles_;                        // per region, as held
    std::size_t lastBuilt_ = 0;
    std::size_t lastRegions_ = 0;
};

}  // namespace Frangor
