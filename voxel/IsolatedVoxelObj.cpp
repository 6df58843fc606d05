/*
 * Finds the parts of a grid that no longer hang together and turns them into objects of their own.
 * Requests gather in isolatorRequested; OnFrame starts the labelling with a scan chained behind
 * it, and FinishIsolation then empties the cells found. In Fragment mode a second worker splits
 * them, and FinishFragmentProcessing spawns the pieces. The workers share the isolator's labels,
 * which fixes the order of disposal, and the emptying waits until no worker reads the grid.
 */
#include "voxel/IsolatedVoxelObj.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/render/MeshView.h"
#include "voxel/VoxelManagerComponent.h"

namespace Frangor {

using Isolation::IsolationMode;

// Workers, pending requests and the list of removed cells are not taken over; the copy builds its
// own.
IsolatedVoxelObj::IsolatedVoxelObj(const IsolatedVoxelObj& other)
    : ComponentOf(other),
      isoSettings(other.isoSettings),
      isolationOrigin(other.isolationOrigin),
      fragmentParent(other.fragmentParent) {
}

IsolatedVoxelObj::~IsolatedVoxelObj() = default;

void IsolatedVoxelObj::OnStart() {
    VoxelObjBase::OnStart();
    if (isValidObject && isoSettings && isoSettings->runIsolationOnStart &&
        Mode() != IsolationMode::None) {
        // Just a request: OnFrame starts the run once the isolator and the grid exist.
        isolatorRequested = true;
    }
}

void IsolatedVoxelObj::CreateJobs() {
    VoxelObjBase::CreateJobs();
    if (!voxelData) return;
    // Existing workers are kept. The processor is made in Fragment mode alone; in other modes the
    // cut-off cells simply disappear.
    if (Mode() != IsolationMode::None && isolator == nullptr) {
        isolator = std::make_unique<Isolation::CCL_Isolator>(OwnerEngine().Jobs(), isolationOrigin,
                                                             *voxelData);
        // Cuts and the emptying of cut-off cells wait for GridBeingRead().
        isolator->copyOnWorker = true;
    }
    if (Mode() == IsolationMode::Fragment && isolationProcessor == nullptr) {
        isolationProcessor =
            std::make_unique<Isolation::IsolationProcessor>(OwnerEngine().Jobs(), *voxelData);
    }
}

void IsolatedVoxelObj::QuickSetup(VoxelManagerComponent* manager) {
    VoxelObjBase::QuickSetup(manager);
    if (manager == nullptr) return;
    isoSettings = manager->standardIsolationSettings;
    fragmentParent = manager->fragmentParent;
}

void IsolatedVoxelObj::DestroyVoxObj() {
    isolatorActive = false;
    isolationProcessorActive = false;
    isolatorRequested = false;
    VoxelObjBase::DestroyVoxObj();
}

bool IsolatedVoxelObj::CanDestroyObject() {
    return !isolatorActive && !isolationProcessorActive;
}

// Lists the cut-off cells in ascending order, either from the isolator's own list or by a pass
// over all labels. FinishIsolation depends on that order.
void IsolatedVoxelObj::CutOffScan::Execute() {
    // Labels above 1 are handed to solid cells only, so they alone name what fell off.
    cells.clear();
    if (run != nullptr && run->cutOffListed) {
        cells.assign(run->cutOff.begin(), run->cutOff.end());
        // The pass below yields ascending indices by itself; this list has to be sorted to match.
        std::sort(cells.begin(), cells.end());
        return;
    }
    if (labels == nullptr || !labels->IsCreated()) return;
    const std::span<const std::uint16_t> l = labels->AsSpan();
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Labels 0, 1, 2, 1, 3 give cells 2 and 4.
        if (l[i] > 1) cells.push_back(static_cast<int>(i));
    }
}

// Collects the cells emptied since the last run, up to the isolator's budget. With a budget of
// 1000 and 990 noted, 10 more still fit, while 11 drop the whole list. From then on nothing is
// noted until the next run, which starts without a list, because a partial one would hide some of
// the cuts.
void IsolatedVoxelObj::NoteRemovedCells(std::span<const int> cells) {
    if (Mode() == IsolationMode::None || isolator == nullptr || removedOverflow_) return;
    if (removedSinceIsolation_.size() + cells.size() > isolator->localBudget) {
        removedOverflow_ = true;
        removedSinceIsolation_.clear();
        return;
    }
    removedSinceIsolation_.insert(removedSinceIsolation_.end(), cells.begin(), cells.end());
}

void IsolatedVoxelObj::DisposeAll() {
    // The scan and the processor read the isolator's labels: they end first.
    if (cutOffHandle_.IsValid() && !cutOffHandle_.IsCompleted())
        OwnerEngine().Jobs().Wait(cutOffHandle_);
    cutOffHandle_ = {};
    if (isolationProcessor != nullptr) {
        isolationProcessor->Dispose();
        isolationProcessor.reset();
    }
    if (isolator != nullptr) {
        isolator->Dispose();
        isolator.reset();
    }
    // A labelling or a split in flight ends with its workers; a later grid is labelled anew.
    isolatorActive = false;
    isolationProcessorActive = false;
    removedSinceIsolation_.clear();
    removedOverflow_ = false;
    // The run data belonged to the isolator released above.
    cutOffScan_.run = nullptr;
    VoxelObjBase::DisposeAll();
}

bool IsolatedVoxelObj::GridBeingRead() const {
    return VoxelObjBase::GridBeingRead() || (isolator != nullptr && isolator->ReadsGrid());
}

void IsolatedVoxelObj::OnFrame() {
    VoxelObjBase::OnFrame();
    if (!isValidObject) return;
    // While any of these blocks the start, the request stays set and is tried again next frame. A
    // cut made during a labelling therefore gets its own run afterwards.
    if (isolatorRequested && !isolatorActive && !lockIsolatorRun && !isolationProcessorActive &&
        Mode() != IsolationMode::None && isolator != nullptr && voxelData) {
        isolatorRequested = false;
        isolatorActive = true;
        if (removedOverflow_) {
            isolator->Begin(*voxelData);
        } else {
            isolator->Begin(*voxelData, removedSinceIsolation_);
        }
        // Cleared as the run starts, not as it ends, so cells removed in the meantime are kept for
        // the next one.
        removedSinceIsolation_.clear();
        removedOverflow_ = false;
        cutOffScan_.labels = &isolator->labelingNative;
        cutOffScan_.run = &isolator->runJob;
        // Depends on the isolator's handle, so the scan reads labels and list after the labelling
        // has written them.
        cutOffHandle_ = OwnerEngine().Jobs().Schedule(cutOffScan_, {isolator->handle});
    }
    // Emptying the cut-off cells waits for a copy of the grid still running on a worker.
    if (isolatorActive && isolator != nullptr && isolator->IsFinished() &&
        (!cutOffHandle_.IsValid() || cutOffHandle_.IsCompleted()) && !GridBeingRead()) {
        FinishIsolation();
    }
    if (isolationProcessorActive && isolationProcessor != nullptr &&
        isolationProcessor->ProcessorCompleted()) {
        FinishFragmentProcessing();
    }
}

bool IsolatedVoxelObj::AssertVoxelObject() {
    if (isoSettings == nullptr) {
        engine::Log::Error("No isolation settings assigned!");
        return false;
    }
    return VoxelObjBase::AssertVoxelObject();
}

// Applies a finished labelling. The cells are emptied first, so handlers of
// onIsolationDataReturned already see the grid without them; the labels still tell the processor
// which cells formed each piece.
void IsolatedVoxelObj::FinishIsolation() {
    const engine::NativeArray<std::uint16_t>& labels = isolator->GetResults();
    // As VoxelOverride over every label, from the worker's list: cells the labelling saw solid
    // and a cut emptied since are emptied again, and not counted.
    int cutOff = 0;
    if (voxelData) {
        const std::span<Voxel> cells = voxelData->voxels.AsSpan();
        for (const int i : cutOffScan_.cells) {
            // The list ascends, so the first index past the grid means the rest are past it too.
            if (static_cast<std::size_t>(i) >= cells.size()) break;
            Voxel& v = cells[static_cast<std::size_t>(i)];
            // Counted before the cell is overwritten. If 5 cells are listed and a cut has emptied
            // 2 of them since, the count is 3; at 0 no new mesh is requested.
            cutOff += v.active ? 1 : 0;
            v = emptyVoxel;
        }
    }
    onIsolationDataReturned(labels);
    if (Mode() == IsolationMode::Fragment && isolationProcessor != nullptr) {
        isolationProcessor->ProcessIsolationData(labels);
        isolationProcessorActive = true;
    }
    // Nothing cut off: the mesh (and the collider baked after it) would come out the same.
    if (!lockIsolatorRebuild && cutOff > 0) meshRegenerationRequested = true;
    isolatorActive = false;
}

// Scales cell units to local units before the transform: at a voxel size of 0.1, cell 10 lies 1
// unit from the origin.
glm::vec3 IsolatedVoxelObj::CellToWorld(glm::vec3 cell) const {
    const glm::vec3 local = cell * GetSingleVoxelSize();
    const engine::MeshView* filter = targetFilter.Get();
    return filter != nullptr ? filter->Object().LocalToWorldPoint(local)
                             : Object().LocalToWorldPoint(local);
}

// Takes over the grid: it goes to the spawned object's voxel component, or is freed when there is
// none. Scale and pivot are set before AssignVoxelData so that they are in place when the grid
// arrives.
void IsolatedVoxelObj::HandGrid(engine::GameObject& spawned, VoxelData grid, float voxelSize,
                                bool keepPivot) {
    VoxelObjBase* target = spawned.Get<VoxelObjBase>();
    if (target == nullptr) {
        grid.Dispose();
        return;
    }
    if (!keepPivot) target->setPivot = false;
    target->scaleType = ScaleType::Voxel;
    target->objectScale = voxelSize;
    if (auto* isolated = dynamic_cast<IsolatedVoxelObj*>(target)) {
        // Pieces that break again put their own fragments under the same parent.
        isolated->fragmentParent = fragmentParent;
    }
    target->AssignVoxelData(std::move(grid), false);
}

void IsolatedVoxelObj::FinishFragmentProcessing() {
    isolationProcessorActive = false;
    if (!voxelData) return;
    std::vector<glm::vec3> positions;
    std::vector<VoxelData> grids = isolationProcessor->CreateFragments(*voxelData, positions);
    if (grids.empty()) return;
    engine::Engine& e = OwnerEngine();
    const engine::GameObject* prefab =
        engine::TemplateRegistry::Of(e).Load(isoSettings->isolationFragmentPrefab);
    // Each piece gets this object's cell size, so its cells stay as large as they were here.
    const float voxelSize = GetSingleVoxelSize();
    const glm::quat rotation = Object().Rotation();
    for (std::size_t k = 0; k < grids.size(); ++k) {
        VoxelData& grid = grids[k];
        // With a minimum of 10, a piece of 10 cells is dropped and one of 11 is spawned; 0 turns
        // the test off. Dropped pieces free their grid, as no object will own it.
        if ((isoSettings->minVoxelCount > 0 &&
             !grid.ActiveCountLarger(isoSettings->minVoxelCount)) ||
            prefab == nullptr) {
            grid.Dispose();
            continue;
        }
        engine::GameObject* spawned =
            e.Instantiate(*prefab, CellToWorld(positions[k]), rotation, fragmentParent.Get());
        if (spawned == nullptr) {
            grid.Dispose();
            continue;
        }
        HandGrid(*spawned, std::move(grid), voxelSize, false);
        onIsolationFragmentCreated(spawned);
    }
}

}  // namespace Frangor
