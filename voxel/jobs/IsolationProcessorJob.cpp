/*
 * Splits a labelled grid into one box of cells per cut-off label, in two passes. The first numbers
 * the labels from 1 as they are met and grows a box for each number; the second turns the boxes
 * into corner pairs and copied cells. The slot table must be all zero on entry, and the copy loop
 * zeroes it again for the next run.
 */
#include "voxel/jobs/IsolationProcessorJob.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Frangor::Isolation {

// One scan collects every component's box (the slot table replaces a search of the checked
// labels and a full scan per component); the copy then writes only the boxes.
void IsolationProcessorJob::Execute() {
    outputFragments->Clear();
    outputLengths->Clear();
    checkedLabels->Clear();
    const int lx = indexLength.x;
    const int ly = indexLength.y;
    const std::size_t n = std::min(isolationData->Length(), voxels->Length());
    if (lx <= 0 || ly <= 0 || n == 0) return;
    const std::uint16_t* label = isolationData->Data();
    const Voxel* cells = voxels->Data();
    std::uint32_t* slot = slotOfLabel->Data();
    glm::ivec3* box = boxes->Data();
    const std::size_t plane = static_cast<std::size_t>(lx) * static_cast<std::size_t>(ly);
    // Rounded up so that a partial last layer is scanned too: 30 cells in layers of 12 give 3.
    const int lz = static_cast<int>((n + plane - 1) / plane);

    std::uint32_t count = 0;
    std::size_t i = 0;
    for (int z = 0; z < lz; ++z) {
        for (int y = 0; y < ly; ++y) {
            for (int x = 0; x < lx && i < n; ++x, ++i) {
                const std::uint16_t l = label[i];
                if (l < 2) continue;
                std::uint32_t s = slot[l];
                const glm::ivec3 p(x, y, z);
                // Slot 0 means not met yet, so numbering starts at 1 and `boxes` needs 2 * count +
                // 2 entries, the first two unused.
                if (s == 0) {
                    s = ++count;
                    slot[l] = s;
                    checkedLabels->Add(l);
                    box[2 * s] = p;
                    box[2 * s + 1] = p;
                } else {
                    box[2 * s] = glm::min(box[2 * s], p);
                    box[2 * s + 1] = glm::max(box[2 * s + 1], p);
                }
            }
        }
    }

    std::size_t total = 0;
    for (std::uint32_t s = 1; s <= count; ++s) {
        const glm::ivec3 size = box[2 * s + 1] - box[2 * s] + 1;
        outputLengths->Add(box[2 * s]);
        // The stored upper corner is exclusive: cells (2,0,1) to (4,0,1) have size (3,1,1) and are
        // stored as (2,0,1) and (5,1,2).
        outputLengths->Add(box[2 * s + 1] + 1);
        total += static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                 static_cast<std::size_t>(size.z);
    }
    outputFragments->Resize(total);
    Voxel* out = outputFragments->Data();
    for (std::uint32_t s = 1; s <= count; ++s) {
        const std::uint16_t l = static_cast<std::uint16_t>((*checkedLabels)[s - 1]);
        const glm::ivec3 lo = box[2 * s];
        const glm::ivec3 hi = box[2 * s + 1];
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int y = lo.y; y <= hi.y; ++y) {
                const std::size_t row =
                    static_cast<std::size_t>(lx) *
                    (static_cast<std::size_t>(y) + static_cast<std::size_t>(ly) * z);
                for (int x = lo.x; x <= hi.x; ++x) {
                    const std::size_t c = row + static_cast<std::size_t>(x);
                    *out++ = label[c] == l ? cells[c] : emptyVoxel;
                }
            }
        }
        // Clears only the entries this run set; one left over would make the next run take that
        // label as already met.
        slot[l] = 0;
    }
}

}  // namespace Frangor::Isolation
