#include "voxel/jobs/VoxelFragmenterJob.h"

#include <cmath>

#include "voxel/jobs/XorShift32.h"

namespace Frangor::Fragmenting {

void VoxelFragmenterJob::Execute() {
    outputVoxels->Clear();
    detail::KeepSolid(*removedVoxels, voxels->AsSpan());
    if (std::isnan(cover)) cover = 1.0f;
    cover = cover < 0.0f ? 0.0f : (cover > 1.0f ? 1.0f : cover);
    const std::size_t n = removedVoxels->Length();
    const int lx = indexLength.x;
    const int plane = indexLength.x * indexLength.y;
    if (n == 0 || lx <= 0 || plane <= 0) return;
    // Rounds to nearest, halves to even (the default rounding mode).
    const auto count = static_cast<long long>(std::nearbyint(cover * static_cast<float>(n)));

    list_.Reset(removedVoxels->AsSpan());
    XorShift32 random(seed);
    // The list can run out only when float rounding made count exceed n (huge lists).
    for (long long k = 0; k < count && list_.Count() > 0; ++k) {
        const std::size_t at =
            list_.KthRemaining(random.Next(static_cast<std::uint32_t>(list_.Count())));
        const int cell = list_.Value(at);
        outputVoxels->Add(glm::ivec3(cell % lx, (cell % plane) / lx, cell / plane));
        list_.Take(at);
    }
}

}  // namespace Frangor::Fragmenting
