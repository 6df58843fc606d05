#pragma once
// Turns the cut-off components of an isolation into grids of their own (fragment mode): keeps a
// copy of the object's cells taken when it is made, runs IsolationProcessorJob on the labels of
// a CCL_Isolator, and builds one VoxelData per component with its minimum corner.
//
//   IsolationProcessor processor(jobs, data);
//   processor.ProcessIsolationData(isolator.GetResults());
//   ... later frames: if (processor.ProcessorCompleted()) { grids = processor.CreateFragments(..);
//   }

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/IsolationProcessorJob.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Isolation {

class IsolationProcessor final : public VoxelJob {
public:
    engine::NativeArray<Voxel> voxels;  ///< copy of the grid's cells, taken once
    engine::NativeList<Voxel> outputFragments;
    engine::NativeList<glm::ivec3> outputLengths;
    engine::NativeList<int> checkedLabels;
    IsolationProcessorJob processorJob;
    engine::JobHandle handle;

    IsolationProcessor(engine::JobSystem& jobs, const VoxelData& data);
    ~IsolationProcessor() override;

    /// Schedules the job on `data`, the isolator's labels, read in place: they must stay
    /// unchanged until the job has completed.
    void ProcessIsolationData(const engine::NativeArray<std::uint16_t>& data);
    bool ProcessorCompleted() const { return handle.IsCompleted(); }
    /// Waits; one grid per cut-off component (palette copied from `data`) and its minimum corner
    /// in `positions`; nothing (and no positions) when nothing was cut off.
    std::vector<VoxelData> CreateFragments(const VoxelData& data,
                                           std::vector<glm::vec3>& positions);
    void DisposeAll() override;

private:
    engine::JobSystem* jobs_;
    engine::NativeArray<std::uint32_t> slotOfLabel_;
    engine::NativeArray<glm::ivec3> boxes_;
};

}  // namespace Frangor::Isolation
