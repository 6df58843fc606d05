#pragma once
// One debris grid holding every removed solid cell of a cut, arranged as in the object
// (destruction mode SingleFragment). Keeps its own copies of the cells and of the cut's list.

#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/IFragmenter.h"
#include "voxel/jobs/SingleFragmenterJob.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Fragmenting {

class SingleFragmenter final : public VoxelJob, public IFragmenter {
public:
    engine::NativeList<int> removedVoxels;
    engine::NativeArray<Voxel> voxels;  ///< one entry per grid cell, zero-filled until started
    engine::NativeList<Voxel> outputFragments;
    engine::NativeList<glm::ivec3> outputLengths;
    SingleFragmenterJob job;
    engine::JobHandle handle;

    /// Sized for the grid of `data`; the job runs on `jobs`, which must outlive this.
    SingleFragmenter(engine::JobSystem& jobs, const VoxelData& data);
    ~SingleFragmenter() override;

    void StartFragmenting(const VoxelData& data, std::span<const int> _removedVoxels,
                          const FragmenterSettings& fragmentData) override;
    bool IsFinished() const override { return handle.IsCompleted(); }
    std::vector<VoxelData> CreateFragments(const VoxelData& data,
                                           std::vector<glm::vec3>& positions) override;
    bool UseVoxelFragments() const override { return false; }
    void DisposeAll() override;

private:
    engine::JobSystem* jobs_;
};

}  // namespace Frangor::Fragmenting
