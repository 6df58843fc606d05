#pragma once
// Random ball-shaped debris pieces cut from the removed solid cells of a cut (destruction
// mode SphereBasedFragments). Keeps its own copies of the cells and of the cut's list.
// The seed of a random job is drawn from the engine's uniform random value, fed in by the owner.

#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/IFragmenter.h"
#include "voxel/jobs/SphereFragmenterJob.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Fragmenting {

class SphereFragmenter final : public VoxelJob, public IFragmenter {
public:
    engine::NativeList<int> removedVoxels;
    /// One entry per grid cell: each start copies the removed cells' values (the job reads no
    /// other entry); the rest may be left from earlier starts or zero.
    engine::NativeArray<Voxel> voxels;
    engine::NativeList<Voxel> outputFragments;
    engine::NativeList<glm::ivec3> outputLengths;
    SphereFragmenterJob job;
    engine::JobHandle handle;

    /// Sized for the grid of `data`; the job runs on `jobs`, which must outlive this.
    SphereFragmenter(engine::JobSystem& jobs, const VoxelData& data,
                     std::function<float()> uniform01);
    ~SphereFragmenter() override;

    void StartFragmenting(const VoxelData& data, std::span<const int> _removedVoxels,
                          const FragmenterSettings& fragmentData) override;
    bool IsFinished() const override { return handle.IsCompleted(); }
    std::vector<VoxelData> CreateFragments(const VoxelData& data,
                                           std::vector<glm::vec3>& positions) override;
    bool UseVoxelFragments() const override { return false; }
    void DisposeAll() override;

private:
    engine::JobSystem* jobs_;
    std::function<float()> uniform01_;
};

}  // namespace Frangor::Fragmenting
