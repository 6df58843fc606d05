#include "voxel/jobs/SphereFragmenterJob.h"

#include "voxel/jobs/XorShift32.h"

namespace Frangor::Fragmenting {

void SphereFragmenterJob::Execute() {
    outputFragments->Clear();
    outputLengths->Clear();
    detail::KeepSolid(*removedVoxels, voxels->AsSpan());
    const std::size_t n = removedVoxels->Length();
    const int lx = indexLength.x;
    const int ly = indexLength.y;
    const int lz = indexLength.z;
    const int plane = lx * ly;
    if (n == 0 || lx <= 0 || plane <= 0) return;

    const float share =
        fragmentCover * static_cast<float>(n) / (static_cast<float>(sphereMin + sphereMax) * 0.5f);
    // A quotient that is not a number or too large for an int counts as no piece at all.
    if (!(share >= 1.0f && share < 2147483648.0f)) return;
    int count = static_cast<int>(share);

    list_.Reset(removedVoxels->AsSpan());
    const Voxel* cells = voxels->Data();
    XorShift32 random(seed);
    for (;;) {
        const std::size_t at =
            list_.KthRemaining(random.Next(static_cast<std::uint32_t>(list_.Count())));
        const int centre = list_.Value(at);
        const glm::ivec3 c(centre % lx, (centre % plane) / lx, centre / plane);
        const int r = random.Next(sphereMin, sphereMax);
        outputLengths->Add(c);
        outputLengths->Add(c + (r + 1));
        // The box is empty but for the cells within squared distance r, which lie in a corner
        // of it: the list grows by an empty box (emptyVoxel is the value-initialised cell),
        // then only that corner is visited.
        const std::size_t side = static_cast<std::size_t>(r) + 1;
        const std::size_t base = outputFragments->Length();
        outputFragments->Resize(base + side * side * side);
        Voxel* box = outputFragments->Data() + base;
        for (int dz = 0; dz * dz <= r && c.z + dz < lz; ++dz) {
            for (int dy = 0; dy * dy + dz * dz <= r && c.y + dy < ly; ++dy) {
                for (int dx = 0; dx * dx + dy * dy + dz * dz <= r && c.x + dx < lx; ++dx) {
                    const int cell = (c.x + dx) + lx * ((c.y + dy) + ly * (c.z + dz));
                    const std::ptrdiff_t entry = list_.FindRemaining(cell);
                    if (entry < 0) continue;
                    list_.Take(static_cast<std::size_t>(entry));
                    box[static_cast<std::size_t>(dx) +
                        side * (static_cast<std::size_t>(dy) +
                                side * static_cast<std::size_t>(dz))] = cells[cell];
                }
            }
        }
        if (count < 2) break;
        count -= 1;
        if (list_.Count() == 0) break;
    }
}

}  // namespace Frangor::Fragmenting
