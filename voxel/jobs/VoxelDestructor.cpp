/*
 * Keeps three shape jobs wired to one output list and one handle, of which each cut fills in and
 * schedules a single one. Because they share the list, a new cut first waits for the last, and its
 * result must be read before the next Prepare.
 */
#include "voxel/jobs/VoxelDestructor.h"

#include <algorithm>

namespace Frangor::Destruction {

VoxelDestructor::VoxelDestructor(engine::JobSystem& jobs, glm::ivec3 gridSize)
    : length(gridSize.x * gridSize.y * gridSize.z), jobs_(&jobs) {
    // Room for a typical cut up front; a larger one grows the list once and it stays grown.
    outputIndex.Reserve(static_cast<std::size_t>(std::min(length, 4096)));
    const glm::ivec2 indexLength(gridSize.x, gridSize.y);
    sphereJob.outputIndex = &outputIndex;
    sphereJob.indexLength = indexLength;
    sphereJob.length = length;
    cubeJob.outputIndex = &outputIndex;
    cubeJob.indexLength = indexLength;
    cubeJob.length = length;
    lineJob.outputIndex = &outputIndex;
    lineJob.indexLength = indexLength;
    lineJob.length = length;
}

VoxelDestructor::~VoxelDestructor() {
    Dispose();
}

void VoxelDestructor::Prepare(const DestructionData& data) {
    if (dataDisposed) return;
    // The previous job may still be writing the list, so it is cleared only after the wait.
    jobs_->Wait(handle);
    outputIndex.Clear();
    switch (data.destructionType) {
        case DestructionType::Cube:
            cubeJob.targetPoint = data.start;
            cubeJob.cubeHalfExtend = data.range;
            handle = jobs_->Schedule(cubeJob);
            break;
        case DestructionType::Line:
            // Line and sphere take the squared range (3 becomes 9, and so does -3), while the cube
            // gets it unchanged.
            lineJob.radiusSqr = data.range * data.range;
            lineJob.startPoint = data.start;
            lineJob.endPoint = data.end;
            handle = jobs_->Schedule(lineJob);
            break;
        case DestructionType::Sphere:
            sphereJob.getRadiusSqr = data.range * data.range;
            sphereJob.targetPoint = data.start;
            handle = jobs_->Schedule(sphereJob);
            break;
    }
}

// Blocks until the job ends. The span points into outputIndex, so the next Prepare or a disposal
// invalidates it.
std::span<const int> VoxelDestructor::GetData() {
    jobs_->Wait(handle);
    return outputIndex.AsSpan();
}

void VoxelDestructor::DisposeAll() {
    jobs_->Wait(handle);
    outputIndex = engine::NativeList<int>();
}

}  // namespace Frangor::Destruction
