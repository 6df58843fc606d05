/*
 * Turns a voxel grid into a shown mesh and a collider, spread over frames by request and activity
 * flags. AssignVoxelData stores a grid, CreateJobs makes the workers for it, MeshRoutine waits for
 * the mesher and passes the result to SetMesh, and OnFrame starts and finishes the threaded
 * collider bake that SetMesh asks for. DisposeAll breaks into this cycle by raising workerSerial_,
 * which a suspended routine compares after a wait before it touches the mesher again. An empty
 * mesh leads from SetMesh through objectDestructionRequested to DestroyVoxObj.
 */
#include "voxel/VoxelObjBase.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "voxel/EngineRandom.h"
#include "voxel/VoxelManagerComponent.h"
#include "voxel/VoxelObjHooks.h"

namespace Frangor {

namespace {

// The cast gives null both for a null pointer and for a collider of another kind, so callers need
// a single test.
engine::MeshCollider* AsMeshCollider(const engine::Ref<engine::Collider>& collider) {
    return dynamic_cast<engine::MeshCollider*>(collider.Get());
}

engine::BoxCollider* AsBoxCollider(const engine::Ref<engine::Collider>& collider) {
    return dynamic_cast<engine::BoxCollider*>(collider.Get());
}

}  // namespace

// Members not listed here keep their in-class defaults. A new setting has to be added to this list
// by hand, or objects made from a template lose it.
VoxelObjBase::VoxelObjBase(const VoxelObjBase& other)
    : ComponentOf(other),
      setPivot(other.setPivot),
      pivotPlacement(other.pivotPlacement),
      scaleType(other.scaleType),
      objectScale(other.objectScale),
      dynamicScale(other.dynamicScale),
      targetFilter(other.targetFilter),
      targetCollider(other.targetCollider),
      meshSettings(other.meshSettings),
      dynamicObstacle(other.dynamicObstacle),
      calculateVoxelCount(other.calculateVoxelCount) {
}

VoxelObjBase::~VoxelObjBase() = default;

int VoxelObjBase::ActiveVoxelCount() const {
    return voxelData ? voxelData->GetActiveVoxelCount() : 0;
}

float VoxelObjBase::GetSingleVoxelSize() const {
    // The qualifier selects the free function; an unqualified call would find this member, which
    // takes no arguments.
    return Frangor::GetSingleVoxelSize(scaleType, objectScale,
                                       voxelData ? voxelData->length : glm::ivec3(0));
}

engine::Color VoxelObjBase::GetColorFromVoxelData() {
    if (!voxelData || voxelData->palette.Length() == 0) return engine::Color{1, 1, 1, 1};
    // The palette length is passed as the upper bound, so this relies on Range leaving that bound
    // out: 4 colours must give an index from 0 to 3.
    const int index =
        EngineRandom(OwnerEngine()).Range(0, static_cast<int>(voxelData->palette.Length()));
    return voxelData->palette[static_cast<std::size_t>(index)];
}

void VoxelObjBase::OnStart() {
    // Not final: AssignVoxelData makes the object valid again when a grid arrives later.
    if (!voxelData) isValidObject = false;
    if (meshSettings == nullptr || !meshSettings->freezeRbWhileBaking ||
        !meshSettings->useThreadedCollisionBaking) {
        return;
    }
    const engine::MeshCollider* mc = AsMeshCollider(targetCollider);
    // A collider that already has a mesh can hold the body up. Without one, the body stays
    // kinematic until OnFrame has finished the first bake.
    if (mc == nullptr || mc->Mesh() != nullptr) return;
    if (engine::RigidBody* body = Object().Get<engine::RigidBody>()) body->SetKinematic(true);
}

void VoxelObjBase::CreateJobs() {
    // An existing mesher is kept, because DisposeAll drops mesher and grid together; a mesher
    // found here therefore belongs to the current grid.
    if (mesher == nullptr && voxelData && meshSettings != nullptr) {
        mesher = Meshing::MakeMesher(meshSettings->mesherType, OwnerEngine().Jobs(),
                                     GetSingleVoxelSize(), *voxelData);
    }
    // The two bakers exclude each other: regions for a large grid with a non-convex collider, one
    // whole shape otherwise. The region baker is replaced when the region size in the settings has
    // changed.
    if (engine::MeshCollider* regions = RegionTarget()) {
        if (regionBaker == nullptr || regionBaker->RegionSize() != meshSettings->colliderRegionSize)
            regionBaker = std::make_unique<RegionColliderBaker>(meshSettings->colliderRegionSize);
        // A grid that was baked whole before: the regions replace that shape.
        if (regions->Mesh() != nullptr) regions->SetMesh(nullptr);
    } else {
        // A grid small enough for one shape after a big one: the regions' shapes go.
        if (regionBaker != nullptr) regionBaker->Reset();
        if (colliderBaker == nullptr && meshSettings != nullptr &&
            meshSettings->useThreadedCollisionBaking && AsMeshCollider(targetCollider) != nullptr) {
            colliderBaker = std::make_unique<ColliderBaker>();
        }
    }
}

void VoxelObjBase::Create(bool editorMode) {
    // isCreated stays false on this path, which is what lets OnEnabled call Create again later.
    if (!IsActiveAndEnabled()) return;
    if (!AssertVoxelObject()) {
        isValidObject = false;
        return;
    }
    // Makes the next SetMesh place the pivot again.
    pivotInit = false;
    if (!voxelData) {
        engine::Log::Info("Trying to create a voxel object without a voxelData");
        return;
    }
    // The workers must exist before GenerateMesh, since MeshRoutine gives up at once without a
    // mesher.
    CreateJobs();
    if (!meshRegenerationActive) GenerateMesh(editorMode);
    // In editor mode the routine reaches its end without a wait, so the mesh is already set and
    // neither mesher nor grid is needed any more.
    if (editorMode) DisposeAll();
    isCreated = true;
}

void VoxelObjBase::AssignVoxelData(std::optional<VoxelData> data, bool editorMode) {
    if (meshRegenerationActive) {
        // The running rebuild reads this grid; the new one is dropped (and freed) here.
        if (data) data->Dispose();
        return;
    }
    // Runs before the null test, so a call without data still drops the old grid and its mesher.
    DisposeAll();
    if (!data) {
        engine::Log::Error("AssignVoxelData without valid voxeldata called!");
        isValidObject = false;
        return;
    }
    voxelData = std::move(data);
    if (calculateVoxelCount) startVoxelCount = currentVoxelCount = ActiveVoxelCount();
    isValidObject = true;
    meshRegenerationRequested = true;
    if (!isCreated) {
        Create(editorMode);
    } else if (!editorMode) {
        // DisposeAll released the old mesher. The rebuild itself starts in OnFrame from the
        // request flag and needs the new mesher by then.
        CreateJobs();
    }
    // Create in editor mode ends with DisposeAll, so the grid may be gone again and the event is
    // then not raised.
    if (voxelData) onVoxelDataLoaded(*voxelData);
}

void VoxelObjBase::GenerateMesh(bool editorMode) {
    StartRoutine(MeshRoutine(editorMode));
}

engine::Routine VoxelObjBase::MeshRoutine(bool editorMode) {
    // Kept to notice a release during a wait. A routine that finds another serial leaves without
    // clearing meshRegenerationActive: whoever raised the serial has dealt with the flag, and it
    // may already belong to a newer routine.
    const std::uint64_t serial = workerSerial_;
    meshRegenerationActive = true;
    if (calculateVoxelCount) currentVoxelCount = ActiveVoxelCount();
    if (!voxelData || voxelData->IsEmpty()) {
        SetMesh(nullptr, editorMode);
        // The flag left set keeps OnFrame from starting another rebuild and AssignVoxelData from
        // taking a grid until removal clears it.
        co_return;  // still active: the object is being removed
    }
    if (mesher == nullptr || meshSettings == nullptr) {
        meshRegenerationActive = false;
        co_return;
    }
    // The cells are copied on a worker; cuts wait for GridBeingRead() before they change them.
    mesher->PrepareOnWorker(*voxelData);
    while (!editorMode && !mesher->IsGreedyJobFinished()) {
        co_await engine::NextFrame{};
        if (serial != workerSerial_) co_return;
    }
    // CreateMeshInstantly does the construction on this thread; the path below hands it to a job
    // and polls once per frame.
    if (editorMode || !meshSettings->meshConstructionJob) {
        MeshPtr m = std::make_shared<engine::MeshData>();
        mesher->CreateMeshInstantly(*m);
        SetMesh(std::move(m), editorMode);
        meshRegenerationActive = false;
        co_return;
    }
    mesher->StartBuildMesh();
    for (;;) {
        if (mesher->IsMeshJobFinished()) {
            MeshPtr m = std::make_shared<engine::MeshData>();
            mesher->CompleteMeshBuilding(*m);
            // Filling the mesh and showing it happen in different frames. If the workers are
            // released in between, the finished mesh is dropped instead of being shown for a grid
            // that is gone.
            co_await engine::NextFrame{};
            if (serial != workerSerial_) co_return;
            SetMesh(std::move(m), false);
            meshRegenerationActive = false;
            co_return;
        }
        co_await engine::NextFrame{};
        if (serial != workerSerial_) co_return;
    }
}

void VoxelObjBase::SetMesh(MeshPtr m, bool editorMode) {
    // The old mesh was built on a worker: it is freed on one once the mesh holder let it go.
    MeshPtr replaced = std::exchange(cMesh, std::move(m));
    onMeshGenerated(cMesh);

    // A mesh without vertices counts as none: it stays in cMesh and is passed to the event, but
    // the holder and the collider get null.
    const MeshPtr shown = (cMesh != nullptr && cMesh->VertexCount() > 0) ? cMesh : nullptr;
    if (shown == nullptr && !editorMode) objectDestructionRequested = true;
    engine::MeshView* filter = targetFilter.Get();
    if (filter != nullptr) filter->SetMesh(shown);

    if (!pivotInit) {
        // Set even when nothing is shown, so a later mesh does not move the node until Create
        // resets the flag.
        pivotInit = true;
        if (setPivot && shown != nullptr && filter != nullptr) {
            const glm::vec3 min = shown->bounds.center - shown->bounds.size * 0.5f;
            const glm::vec3 max = shown->bounds.center + shown->bounds.size * 0.5f;
            // Moves the chosen point of the bounds to the parent's origin. With min (1, 0, 0), max
            // (5, 2, 6) and placement (0.5, 0, 0.5) that point is (3, 0, 3), so the node goes to
            // (-3, 0, -3).
            filter->Object().SetLocalPosition(-(pivotPlacement * (max - min) + min));
        }
    }

    if (auto* obstacle = dynamic_cast<IDynamicObstacle*>(dynamicObstacle.Get())) {
        obstacle->ResetObstacle();
    }

    if (engine::MeshCollider* mc = AsMeshCollider(targetCollider)) {
        if (shown != nullptr) {
            const bool threaded =
                meshSettings != nullptr && meshSettings->useThreadedCollisionBaking;
            if (editorMode || !threaded) {
                mc->SetMesh(shown);
            } else {
                // Per region or whole: baked on a worker, from the frame step.
                colliderBakeRequested = true;
                // The collider keeps the old mesh until the new shape is handed over.
                release_.Add(std::exchange(replacedBeforeBake_, std::move(replaced)));
            }
        } else {
            mc->SetMesh(nullptr);
            if (regionBaker != nullptr) regionBaker->Reset();
        }
    } else if (engine::BoxCollider* box = AsBoxCollider(targetCollider)) {
        if (shown != nullptr) {
            box->SetCenterAndSize(shown->bounds.center, shown->bounds.size);
        } else {
            box->SetSize(glm::vec3(0.0f));
        }
    }
    // After a threaded bake request this pointer is already empty, as the old mesh moved to
    // replacedBeforeBake_.
    release_.Add(std::move(replaced));
    release_.Flush(OwnerEngine().Jobs());
}

void VoxelObjBase::Clear() {
    if (engine::MeshView* filter = targetFilter.Get()) filter->SetMesh(nullptr);
    if (engine::MeshCollider* mc = AsMeshCollider(targetCollider)) {
        mc->SetMesh(nullptr);
    } else if (engine::BoxCollider* box = AsBoxCollider(targetCollider)) {
        box->SetSize(glm::vec3(0.0f));
    }
    // Holder and collider have let go of the mesh above, so it can be queued here; the flush at
    // the end of DisposeAll sends it off.
    release_.Add(std::move(cMesh));
    cMesh.reset();
    release_.Add(std::move(replacedBeforeBake_));
    replacedBeforeBake_.reset();
    if (regionBaker != nullptr) regionBaker->Reset();
    isCreated = false;
    DisposeAll();
}

void VoxelObjBase::OnRecycle() {
    // Raised first, while handlers can still see the grid and the mesh.
    onVoxelDestroy();
    objectDestructionRequested = false;
    isValidObject = false;
    // Cleared by hand because DisposeAll does so only when a mesher exists.
    meshRegenerationActive = false;
    colliderBakeActive = false;
    meshRegenerationRequested = false;
    colliderBakeRequested = false;
    Clear();
}

void VoxelObjBase::QuickSetup(VoxelManagerComponent* manager) {
    if (manager == nullptr) {
        engine::Log::Warning("Add a Voxel Manager to the scene, if you want to use quick setup");
        return;
    }
    if (targetFilter) {
        engine::Log::Info("Can not create a new target Filter, already exists!");
        return;
    }
    engine::GameObject* node = OwnerEngine().CreateObject("Voxel Mesh", &Object());
    node->SetLocalPosition(glm::vec3(0.0f));
    engine::MeshView* view = node->Add<engine::MeshView>();
    view->tint = manager->standardMaterial;
    view->shadowCasting = engine::ShadowCasting::TwoSided;
    targetFilter = view;
    if (manager->manager.standardCollider != ColliderType::None) {
        engine::MeshCollider* mc = node->Add<engine::MeshCollider>();
        // A convex collider is also kept out of region baking by RegionTarget.
        mc->SetConvex(manager->manager.standardCollider == ColliderType::Convex);
        targetCollider = engine::Ref<engine::Collider>(mc);
    } else {
        targetCollider = nullptr;
    }
    // The settings object is shared, not copied: changing it affects each object set up from this
    // manager.
    meshSettings = manager->standardMeshSettings;
}

void VoxelObjBase::DestroyVoxObj() {
    onVoxelDestroy();
    objectDestructionRequested = false;
    isValidObject = false;
    meshRegenerationActive = false;
    colliderBakeActive = false;
    meshRegenerationRequested = false;
    colliderBakeRequested = false;
    Clear();

    // A sandbox item takes precedence, and emptyAction is then not applied. With neither an item
    // nor settings, the cleared object simply stays in the scene.
    if (ISandboxItem* item = Object().Get<ISandboxItem>()) {
        item->Recycle();
        return;
    }
    if (meshSettings == nullptr) return;
    switch (meshSettings->emptyAction) {
        case EmptyAction::Deactive:
            Object().SetActive(false);
            break;
        case EmptyAction::Destroy:
            OwnerEngine().Destroy(&Object());
            break;
        case EmptyAction::None:
            break;
    }
}

// An override that returns false postpones removal: the request flag stays set and OnFrame asks
// again next frame.
bool VoxelObjBase::CanDestroyObject() {
    return true;
}

// The order matters: readers of the grid are waited for or disposed of first, then the grid itself
// is released. Both bakers survive for the next grid.
void VoxelObjBase::DisposeAll() {
    // The region bake's copy reads the grid freed below.
    if (regionBaker != nullptr) regionBaker->WaitForGridRead();
    ++workerSerial_;
    mesherMayRun_ = false;  // disposal waits for the jobs
    if (mesher != nullptr) {
        // A rebuild in flight cannot finish without its mesher: let the next one start.
        meshRegenerationActive = false;
        if (mesher->IsGreedyJobFinished() && mesher->IsMeshJobFinished()) {
            // No job of it runs: its buffers (filled on workers) go on a worker.
            release_.Add(std::shared_ptr<Meshing::MesherBase>(std::move(mesher)));
        } else {
            mesher->Dispose();
            mesher.reset();
        }
    }
    if (voxelData) {
        release_.Add(std::make_shared<VoxelData>(std::move(*voxelData)));
        // Moving out of an optional leaves it engaged, so without this reset later null tests
        // would still find a grid.
        voxelData.reset();
    }
    release_.Flush(OwnerEngine().Jobs());
}

bool VoxelObjBase::GridBeingRead() const {
    return (regionBaker != nullptr && regionBaker->ReadsGrid()) ||
           (mesher != nullptr && mesher->ReadsGrid());
}

void VoxelObjBase::OnFrame() {
    // Storage handed over while the last release still ran.
    if (release_.Pending() != 0) release_.Flush(OwnerEngine().Jobs());
    // Stands before the validity test so that an invalid object can still be removed.
    // DestroyVoxObj clears isValidObject, which ends this step on the next line.
    if (objectDestructionRequested && CanDestroyObject()) DestroyVoxObj();
    if (!isValidObject) return;
    if (mesherMayRun_ &&
        (mesher == nullptr || (mesher->IsGreedyJobFinished() && mesher->IsMeshJobFinished()))) {
        mesherMayRun_ = false;
    }
    if (meshRegenerationRequested && !meshRegenerationActive && !mesherMayRun_) {
        meshRegenerationRequested = false;
        if (IsActiveAndEnabled()) GenerateMesh(false);
    }
    engine::MeshCollider* mc = AsMeshCollider(targetCollider);
    engine::MeshCollider* regions = RegionTarget();
    // The request stays set while Bake refuses to start, and is tried again next frame.
    if (colliderBakeRequested && !colliderBakeActive && mc != nullptr) {
        // A region bake left running by a removal ends first; the request waits for it.
        const bool started = regions == nullptr || regionBaker == nullptr || !voxelData ||
                             regionBaker->Bake(OwnerEngine().Jobs(), *voxelData,
                                               GetSingleVoxelSize(), regions->Object());
        if (started) {
            colliderBakeRequested = false;
            colliderBakeActive = true;
            if (regions == nullptr && colliderBaker != nullptr)
                colliderBaker->BakeCollider(mc, cMesh);
        }
    }
    // A missing baker counts as done, so colliderBakeActive cannot stay set for lack of one.
    const auto bakeDone = [&] {
        return regions != nullptr ? (regionBaker == nullptr || regionBaker->IsCompleted())
                                  : (colliderBaker == nullptr || colliderBaker->isCompleted());
    };
    if (colliderBakeActive && bakeDone()) {
        colliderBakeActive = false;
        if (regions != nullptr) {
            if (regionBaker != nullptr) regionBaker->Finish();
        } else if (colliderBaker != nullptr) {
            colliderBaker->FinishBaking();
        }
        // The new shape has been handed over by now, so the mesh held back by SetMesh can go.
        release_.Add(std::move(replacedBeforeBake_));
        replacedBeforeBake_.reset();
        release_.Flush(OwnerEngine().Jobs());
        // Undoes the freeze from OnStart, and runs after each finished bake, not just the first.
        if (meshSettings != nullptr && meshSettings->freezeRbWhileBaking) {
            if (engine::RigidBody* body = Object().Get<engine::RigidBody>())
                body->SetKinematic(false);
        }
    }
}

bool VoxelObjBase::AssertVoxelObject() {
    if (GetSingleVoxelSize() == 0.0f) {
        engine::Log::Error("Object scale can not be zero!");
        return false;
    }
    const engine::MeshView* filter = targetFilter.Get();
    if (filter == nullptr) {
        engine::Log::Error("Target filter is null!");
        return false;
    }
    if (meshSettings == nullptr) {
        engine::Log::Error("Mesh settings not assigned!");
        return false;
    }
    // SetMesh moves the filter's node to place the pivot; on the object's own node that would
    // shift the whole object.
    if (setPivot && &filter->Object() == &Object()) {
        engine::Log::Error(
            "If setPivot is enabled the targetFilter needs to be on a child of the object!");
        return false;
    }
    return true;
}

void VoxelObjBase::OnEnabled() {
    // Create refuses to run while inactive, and the frame step's rebuild needs the workers it
    // makes: without this a grid assigned to an inactive object would never be shown.
    if (voxelData && isValidObject && !isCreated) Create(false);
}

void VoxelObjBase::OnDisabled() {
    if (!meshRegenerationActive || !isValidObject || mesher == nullptr) return;
    // The engine stopped the routine; without this the flag would refuse every later grid.
    ++workerSerial_;
    meshRegenerationActive = false;
    meshRegenerationRequested = true;
    // Unlike DisposeAll, this keeps the mesher, whose jobs may still be running. OnFrame holds the
    // new request back until they have ended, because the next routine prepares the same mesher.
    mesherMayRun_ = true;
}

void VoxelObjBase::OnDestroyed() {
    // DisposeAll needs the region baker to wait for its read of the grid, so the bakers are
    // dropped afterwards.
    DisposeAll();
    colliderBaker.reset();
    regionBaker.reset();
}

void VoxelObjBase::OnProgramEnd() {
    DisposeAll();
    colliderBaker.reset();
    regionBaker.reset();
}

engine::MeshCollider* VoxelObjBase::RegionTarget() const {
    if (meshSettings == nullptr || meshSettings->colliderRegionSize <= 0 ||
        !meshSettings->useThreadedCollisionBaking || !voxelData) {
        return nullptr;
    }
    // One region would only rebuild the whole shape from the grid instead of from the mesh.
    const glm::ivec3 n = voxelData->length;
    // With a region size of 32, a 32 × 20 × 32 grid is baked whole, while 33 cells along one axis
    // are enough for regions.
    if (std::max({n.x, n.y, n.z}) <= meshSettings->colliderRegionSize) return nullptr;
    engine::MeshCollider* mc = AsMeshCollider(targetCollider);
    return mc != nullptr && !mc->IsConvex() ? mc : nullptr;
}

}  // namespace Frangor
