/*
 * Applies one cut step by step on the calling thread, each step working on the grid as the one
 * before left it, and tallies cells along the way. The labelling has to follow the emptying, since
 * the cut is what separates parts.
 */
#include "voxel/jobs/VoxelCut.h"

#include <vector>

#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelOverride.h"

namespace Frangor {

VoxelCutCounts CutVoxelData(engine::JobSystem& jobs, VoxelData& data,
                            const Destruction::DestructionData& cut,
                            Isolation::IsolationOrigin origin) {
    VoxelCutCounts counts;
    Destruction::VoxelDestructor destructor(jobs, data.length);
    destructor.Prepare(cut);
    const std::span<const int> listed = destructor.GetData();
    counts.listed = static_cast<int>(listed.size());
    for (int cell : listed) {
        Voxel& v = data.voxels[static_cast<std::size_t>(cell)];
        // Counted before the overwrite, which loses the active flag.
        counts.removed += v.active ? 1 : 0;
        v = emptyVoxel;
    }

    Isolation::CCL_Isolator isolator(jobs, origin, data);
    isolator.Begin(data);
    const engine::NativeArray<std::uint16_t>& labels = isolator.GetResults();
    // One flag per 16-bit value, so labels 2, 2 and 5 count as 2 components.
    std::vector<bool> seen(65536, false);
    for (std::uint16_t l : labels) {
        if (l >= 2 && !seen[l]) {
            seen[l] = true;
            ++counts.components;
        }
    }
    counts.cut_off = Destruction::VoxelOverride{data.voxels.AsSpan(), labels.AsSpan()}.Run();
    counts.remaining = data.GetActiveVoxelCount();
    return counts;
}

}  // namespace Frangor
