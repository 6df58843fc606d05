#include "voxel/jobs/SingleFragmenterJob.h"

#include <algorithm>
#include <glm/common.hpp>

#include "voxel/jobs/RemovedCellList.h"

namespace Frangor::Fragmenting {

// Every box cell is either one of the listed cells or empty, so the box is filled empty and the
// listed cells are dropped in place: linear in box plus list instead of box times list.
void SingleFragmenterJob::Execute() {
    outputFragments->Clear();
    outputLengths->Clear();
    detail::KeepSolid(*removedVoxels, voxels->AsSpan());
    const std::size_t n = removedVoxels->Length();
    const int lx = indexLength.x;
    const int plane = indexLength.x * indexLength.y;
    if (n == 0 || lx <= 0 || plane <= 0) return;
    auto to3D = [&](int i) { return glm::ivec3(i % lx, (i % plane) / lx, i / plane); };
    glm::ivec3 lo = to3D((*removedVoxels)[0]);
    glm::ivec3 hi = lo;
    for (int cell : *removedVoxels) {
        const glm::ivec3 p = to3D(cell);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::ivec3 size = hi - lo + 1;
    outputLengths->Add(lo);
    outputLengths->Add(hi + 1);
    outputFragments->Resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                            static_cast<std::size_t>(size.z));
    std::fill(outputFragments->begin(), outputFragments->end(), emptyVoxel);
    const Voxel* cells = voxels->Data();
    for (int cell : *removedVoxels) {
        const glm::ivec3 q = to3D(cell) - lo;
        (*outputFragments)[static_cast<std::size_t>(q.x) +
                           static_cast<std::size_t>(size.x) *
                               (static_cast<std::size_t>(q.y) +
                                static_cast<std::size_t>(size.y) * static_cast<std::size_t>(q.z))] =
            cells[cell];
    }
}

}  // namespace Frangor::Fragmenting
