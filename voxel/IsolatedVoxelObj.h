#pragma once
// A voxel object that keeps only what hangs on its anchor face: after a change it labels the
// connected parts of its grid on a worker (CCL_Isolator), empties the parts cut off from the
// anchor and, in fragment mode, turns each of them into a falling object of its own
// (IsolationProcessor, template `isoSettings.isolationFragmentPrefab`). DynamicVoxelObj builds
// on it; the locks let a destruction hold isolation back while it runs.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsoSettings.h"
#include "voxel/jobs/IsolationOrigin.h"
#include "voxel/jobs/IsolationProcessor.h"

namespace Frangor {

class IsolatedVoxelObj : public engine::ComponentOf<IsolatedVoxelObj, VoxelObjBase> {
public:
    IsolatedVoxelObj() = default;
    /// Settings and scene handles only, as VoxelObjBase's copy.
    IsolatedVoxelObj(const IsolatedVoxelObj& other);
    ~IsolatedVoxelObj() override;

    std::shared_ptr<Isolation::IsoSettings> isoSettings;
    Isolation::IsolationOrigin isolationOrigin = Isolation::IsolationOrigin::YNeg;
    /// Parent of the objects spawned by isolation (and of single-cube debris).
    engine::ObjectRef fragmentParent;

    bool isolatorActive = false;
    bool isolationProcessorActive = false;
    bool isolatorRequested = false;
    /// No isolation may start (a destruction is in its first phase).
    bool lockIsolatorRun = false;
    /// A finished isolation does not ask for a rebuild (the destruction will).
    bool lockIsolatorRebuild = false;
    std::unique_ptr<Isolation::CCL_Isolator> isolator;
    std::unique_ptr<Isolation::IsolationProcessor> isolationProcessor;

    VoxEvent<engine::GameObject*> onIsolationFragmentCreated;
    VoxEvent<const engine::NativeArray<std::uint16_t>&> onIsolationDataReturned;

    /// After the base set-up: asks for an isolation when the settings run one on start.
    void OnStart() override;
    void CreateJobs() override;
    void QuickSetup(VoxelManagerComponent* manager) override;
    void DestroyVoxObj() override;
    /// False while labelling or processing runs.
    bool CanDestroyObject() override;
    /// Also ends a labelling or split in flight.
    void DisposeAll() override;
    /// After the base frame step: starts a requested isolation, takes finished labels and
    /// finished fragments.
    void OnFrame() override;
    /// "No isolation settings assigned!" first, then the base tests.
    bool AssertVoxelObject() override;

    Isolation::IsolationMode Mode() const {
        return isoSettings ? isoSettings->isolationMode : Isolation::IsolationMode::None;
    }

protected:
    /// Also while the isolator copies the grid on a worker.
    bool GridBeingRead() const override;
    /// Lists, on a worker after the labelling, the cells it cut off (solid in the isolator's
    /// copy, labelled above 1): the main thread then empties just those instead of scanning
    /// every label, and nothing at all when no part fell off.
    struct CutOffScan final : engine::Job {
        const engine::NativeArray<std::uint16_t>* labels = nullptr;
        /// The labelling run: when it listed its cut-off cells, the list is taken instead.
        const Isolation::LocalIsolationJob* run = nullptr;
        std::vector<int> cells;  ///< ascending; capacity kept between runs
        void Execute() override;
    };

    /// Cells a cut emptied. The next isolation is told of them, so that when nothing else
    /// changed the grid since the last one it labels only around them (CCL_Isolator).
    void NoteRemovedCells(std::span<const int> cells);
    /// Empties the cut-off cells, hands the labels to the processor (fragment mode) and, when
    /// any solid cell was cut off, asks for a rebuild unless a destruction holds it back.
    void FinishIsolation();
    /// Spawns one object per cut-off part that is large enough.
    void FinishFragmentProcessing();
    /// The world point of a cell position of this grid.
    glm::vec3 CellToWorld(glm::vec3 cell) const;
    /// Gives a spawned object's voxel object its grid (or releases the grid without one).
    /// `keepPivot` false turns its pivot off.
    void HandGrid(engine::GameObject& spawned, VoxelData grid, float voxelSize, bool keepPivot);

private:
    CutOffScan cutOffScan_;
    engine::JobHandle cutOffHandle_;
    std::vector<int> removedSinceIsolation_;  ///< capacity kept between runs
    bool removedOverflow_ = false;            ///< too many to list: label the whole grid
};

}  // namespace Frangor
