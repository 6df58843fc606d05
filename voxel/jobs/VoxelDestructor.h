#pragma once
// Runs the cut of a dynamic voxel object on a worker: one shape job over the grid's cell index
// range, writing the indices of the cells inside the shape into a list the destructor owns.
// One per grid; the object accepts no new cut until the current one has finished.
//
//   VoxelDestructor destructor(jobs, data.length);
//   destructor.Prepare(cut);                  // cut in voxel coordinates
//   ... later frames: if (destructor.isFinished()) { auto cells = destructor.GetData(); }

#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/CubeDestructorJob.h"
#include "voxel/jobs/IDestructor.h"
#include "voxel/jobs/LineDestructorJob.h"
#include "voxel/jobs/SphereDestructorJob.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Destruction {

class VoxelDestructor final : public VoxelJob, public IDestructor {
public:
    SphereDestructorJob sphereJob;
    CubeDestructorJob cubeJob;
    LineDestructorJob lineJob;
    engine::JobHandle handle;
    int length = 0;  ///< the grid's cell count
    engine::NativeList<int> outputIndex;

    /// `gridSize` is the grid's size in cells; the jobs run on `jobs`, which must outlive this.
    VoxelDestructor(engine::JobSystem& jobs, glm::ivec3 gridSize);
    ~VoxelDestructor() override;

    void Prepare(const DestructionData& data) override;
    bool isFinished() const override { return handle.IsCompleted(); }
    std::span<const int> GetData() override;
    void DisposeAll() override;

private:
    engine::JobSystem* jobs_;
};

}  // namespace Frangor::Destruction
