/*
 * Cuts the removed cells into ball-shaped debris with a job and unpacks the result into one
 * VoxelData per piece. StartFragmenting waits for the previous run, copies what the job reads,
 * sets its parameters and schedules it; CreateFragments waits again and walks the two output lists
 * together. The job works through pointers to this object's members, which is why these methods
 * wait on the handle before touching them.
 */
#include "voxel/jobs/SphereFragmenter.h"

#include <stdexcept>

#include "voxel/jobs/XorShift32.h"

namespace Frangor::Fragmenting {

SphereFragmenter::SphereFragmenter(engine::JobSystem& jobs, const VoxelData& data,
                                   std::function<float()> uniform01)
    : voxels(data.voxels.Length()), jobs_(&jobs), uniform01_(std::move(uniform01)) {
    removedVoxels.Reserve(4096);
    outputFragments.Reserve(4096);
    outputLengths.Reserve(64);
    job.removedVoxels = &removedVoxels;
    job.voxels = &voxels;
    job.outputFragments = &outputFragments;
    job.outputLengths = &outputLengths;
    job.indexLength = data.length;
}

SphereFragmenter::~SphereFragmenter() {
    Dispose();
}

void SphereFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> _removedVoxels,
                                        const FragmenterSettings& fragmentData) {
    // Checked before anything else, so settings of another kind throw without disturbing a running
    // job or its buffers.
    const auto* settings = std::get_if<SphereFragmenterData>(&fragmentData);
    if (settings == nullptr) {
        throw std::logic_error("SphereFragmenter needs SphereFragmenterData");
    }
    if (dataDisposed) return;
    jobs_->Wait(handle);
    removedVoxels.Clear();
    for (int cell : _removedVoxels)
        removedVoxels.Add(cell);
    const std::span<const Voxel> cells = data.voxels.AsSpan();
    if (voxels.Length() != cells.size()) {
        voxels.CopyFrom(cells);
    } else {
        // The job reads the removed cells only: those are copied, not the whole grid.
        for (const int cell : _removedVoxels) {
            // Indices outside the grid are skipped here; KeepSolid drops them from the list in the
            // job.
            if (cell >= 0 && static_cast<std::size_t>(cell) < cells.size())
                voxels[static_cast<std::size_t>(cell)] = cells[static_cast<std::size_t>(cell)];
        }
    }
    job.indexLength = data.length;
    job.sphereMin = settings->minSphereRadius;
    job.sphereMax = settings->maxSphereRadius;
    job.fragmentCover = settings->fragmentCover;
    // Without a generator the seed is drawn from 0, so equal input gives equal pieces.
    job.seed = DrawFragmentSeed(uniform01_ ? uniform01_() : 0.0f);
    handle = jobs_->Schedule(job);
}

std::vector<VoxelData> SphereFragmenter::CreateFragments(const VoxelData& data,
                                                         std::vector<glm::vec3>& positions) {
    jobs_->Wait(handle);
    positions.clear();
    std::vector<VoxelData> grids;
    if (outputLengths.Length() < 2) return grids;
    const std::size_t pieces = outputLengths.Length() / 2;
    grids.reserve(pieces);
    positions.reserve(pieces);
    // Pieces lie back to back in outputFragments: with radii 5 and 6 the boxes take 216 and 343
    // cells, so the second starts at 216 and a third at 559.
    std::size_t offset = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        const glm::ivec3 size = outputLengths[2 * k + 1] - outputLengths[2 * k];
        const std::size_t volume = static_cast<std::size_t>(size.x) *
                                   static_cast<std::size_t>(size.y) *
                                   static_cast<std::size_t>(size.z);
        grids.emplace_back(outputFragments.AsSpan().subspan(offset, volume), data.palette, size);
        positions.emplace_back(outputLengths[2 * k]);
        offset += volume;
    }
    return grids;
}

void SphereFragmenter::DisposeAll() {
    // The job may still be writing to the lists replaced below.
    jobs_->Wait(handle);
    removedVoxels = engine::NativeList<int>();
    voxels.Dispose();
    outputFragments = engine::NativeList<Voxel>();
    outputLengths = engine::NativeList<glm::ivec3>();
}

}  // namespace Frangor::Fragmenting
