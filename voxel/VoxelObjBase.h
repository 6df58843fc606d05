#pragma once
// The base of every voxel object: the scene component that owns one grid, shows it as a mesh
// through its mesh holder (`targetFilter`, on a child node: the mesh node) and gives it a box or
// mesh collider. Data providers and debris spawning hand it grids (AssignVoxelData); it rebuilds
// its mesh on worker jobs over the next frames whenever asked, bakes the collision shape of each
// new mesh on a worker, and removes itself (or is recycled) once its grid is empty.
//
// Everything runs on the main thread, driven by the request and activity flags below, tested
// once per frame; job results are read only after they were seen complete. The grid is written
// on the main thread only, never while GridBeingRead(). IsolatedVoxelObj and
// DynamicVoxelObj derive from it.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "voxel/ColliderBaker.h"
#include "voxel/RegionColliderBaker.h"
#include "voxel/VoxEvent.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/MeshSettingsObj.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/VoxelSize.h"
#include "voxel/jobs/WorkerRelease.h"

namespace engine {
class Collider;
class MeshView;
}  // namespace engine

namespace Frangor {

class VoxelManagerComponent;

class VoxelObjBase : public engine::ComponentOf<VoxelObjBase> {
public:
    using MeshPtr = std::shared_ptr<engine::MeshData>;

    VoxelObjBase() = default;
    /// A copy (an object made from a template) takes the settings and the scene handles; it
    /// starts without grid, workers, mesh or flags, and without the original's handlers.
    VoxelObjBase(const VoxelObjBase& other);
    ~VoxelObjBase() override;

    // --- settings (set in the scenes and templates) ---
    /// Move the mesh node once per Create so that `pivotPlacement` of the mesh bounds sits at
    /// the object's origin.
    bool setPivot = true;
    glm::vec3 pivotPlacement{0.5f, 0.5f, 0.5f};
    ScaleType scaleType = ScaleType::Voxel;
    /// Voxel size (`Voxel`) or grid diagonal (`Units`), world units.
    float objectScale = 1.0f;
    /// Voxel size given to the debris pieces this object spawns.
    float dynamicScale = 1.0f;
    /// The mesh holder on the mesh node.
    engine::Ref<engine::MeshView> targetFilter;
    /// A mesh collider, a box collider or none.
    engine::Ref<engine::Collider> targetCollider;
    std::shared_ptr<MeshSettingsObj> meshSettings;
    /// A component implementing IDynamicObstacle, refitted after each new mesh; or none.
    engine::Ref<engine::Component> dynamicObstacle;
    /// Keep `startVoxelCount` and `currentVoxelCount`.
    bool calculateVoxelCount = false;

    // --- state ---
    bool pivotInit = false;
    int startVoxelCount = 0;
    int currentVoxelCount = 0;
    std::optional<VoxelData> voxelData;
    std::unique_ptr<Meshing::MesherBase> mesher;
    std::unique_ptr<ColliderBaker> colliderBaker;
    /// Bakes the collider per region instead (see MeshSettingsObj::colliderRegionSize).
    std::unique_ptr<RegionColliderBaker> regionBaker;
    /// The current mesh (replaced, never edited, by each rebuild).
    MeshPtr cMesh;
    bool isCreated = false;
    bool meshRegenerationActive = false;
    bool meshRegenerationRequested = false;
    bool colliderBakeActive = false;
    bool colliderBakeRequested = false;
    bool objectDestructionRequested = false;
    bool isValidObject = false;

    // --- events ---
    VoxEvent<const MeshPtr&> onMeshGenerated;
    VoxEvent<VoxelData&> onVoxelDataLoaded;
    VoxEvent<> onVoxelDestroy;

    /// Solid cells of the grid (0 without one).
    int ActiveVoxelCount() const;
    /// World length of one cell; throws std::logic_error for an unknown scale type.
    float GetSingleVoxelSize() const;
    /// A uniformly drawn entry of the grid's palette (from the engine's random source); white
    /// without a grid or palette.
    engine::Color GetColorFromVoxelData();

    // --- operations, in the order subclasses override them ---
    /// Set-up step: no grid makes the object invalid; a body waiting for its first threaded
    /// bake is made kinematic.
    void OnStart() override;
    /// Makes the missing workers: the mesher of `meshSettings.mesherType` for the grid, and with
    /// threaded baking of a mesh collider the collider baker (or the region baker).
    virtual void CreateJobs();
    /// Validates, makes the workers and builds the first mesh (at once in editor mode).
    virtual void Create(bool editorMode);
    /// Takes `data` as the grid (ignored while a rebuild runs); nothing logs the error
    /// "AssignVoxelData without valid voxeldata called!" and leaves the object invalid.
    virtual void AssignVoxelData(std::optional<VoxelData> data, bool editorMode);
    /// Starts the mesh routine.
    virtual void GenerateMesh(bool editorMode);
    /// Drops mesh, shown mesh and collider shape, then the workers and the grid.
    virtual void Clear();
    /// As removal, without the recycle, deactivate or destroy step.
    virtual void OnRecycle();
    /// Sets the object up from the manager's defaults: a child "Voxel Mesh" with mesh holder,
    /// renderer settings and collider.
    virtual void QuickSetup(VoxelManagerComponent* manager);
    /// Removal: raises onVoxelDestroy, clears every flag and the object, then hands it to its
    /// sandbox item or applies `meshSettings.emptyAction`.
    virtual void DestroyVoxObj();
    /// Whether removal may run now (always here).
    virtual bool CanDestroyObject();
    /// Releases the mesher and the grid (the collider baker stays).
    virtual void DisposeAll();
    /// Frame step: removal, mesh request, collider bake start and finish.
    void OnFrame() override;
    /// Tests the settings; the first failure is logged as an error and gives false.
    virtual bool AssertVoxelObject();

    /// Replaces the current mesh and shows it (none or no vertices: nothing shown and, unless
    /// in editor mode, removal requested); places the pivot once per Create, refits the
    /// obstacle and updates the collider.
    void SetMesh(MeshPtr m, bool editorMode);

    /// A grid taken while the object was inactive is created (workers, first mesh) here.
    void OnEnabled() override;
    /// A rebuild cut short by deactivation (the engine stops the routine) is asked for again,
    /// so the object rebuilds once active and takes new grids meanwhile.
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnProgramEnd() override;

protected:
    /// The mesh routine; ends early once the workers it started with were released.
    engine::Routine MeshRoutine(bool editorMode);
    /// Changes whenever the workers are released: a routine compares it after each wait.
    std::uint64_t WorkerSerial() const { return workerSerial_; }
    /// A worker still copies the grid (the mesher or the region bake): its cells must not
    /// change yet.
    virtual bool GridBeingRead() const;
    /// Storage replaced or dropped on the main thread that was built on workers (meshes, grids,
    /// meshers) is freed by a job of this, so that the frame never waits for a worker's heap.
    WorkerRelease release_;
    /// The mesh a rebuild replaced while the collider, still holding it, waits for its new shape.
    MeshPtr replacedBeforeBake_;

private:
    // Bumped whenever the workers are released, so a routine can tell its mesher is gone.
    std::uint64_t workerSerial_ = 0;
    // The mesher may still run jobs of a routine that was stopped: no new Prepare until they end.
    bool mesherMayRun_ = false;
    /// The mesh collider when its shape is baked per region (colliderRegionSize), else null.
    engine::MeshCollider* RegionTarget() const;
};

}  // namespace Frangor
