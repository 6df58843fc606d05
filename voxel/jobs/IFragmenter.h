#pragma once
// What a dynamic voxel object needs from its debris maker: start it on a copy of the grid and the
// cells a cut listed, poll it once per frame, collect the debris grids or single-cube positions.

#include <glm/vec3.hpp>
#include <span>
#include <variant>
#include <vector>

#include "voxel/VoxelData.h"
#include "voxel/jobs/SphereFragmenterData.h"
#include "voxel/jobs/VoxelFragmenterData.h"

namespace Frangor::Fragmenting {

/// The settings passed with a destruction: none, sphere settings or cube settings.
using FragmenterSettings = std::variant<std::monostate, SphereFragmenterData, VoxelFragmenterData>;

class IFragmenter {
public:
    virtual ~IFragmenter() = default;
    /// Called right after the cut job, before the listed cells are emptied: copies the cells of
    /// `data` and `removedVoxels`, takes its parameters from `fragmentData` and schedules the
    /// job. A holder given settings of the wrong kind throws std::logic_error.
    virtual void StartFragmenting(const VoxelData& data, std::span<const int> removedVoxels,
                                  const FragmenterSettings& fragmentData) = 0;
    virtual bool IsFinished() const = 0;
    /// Waits for the job. Debris grids (palette copied from `data`) with their minimum corners
    /// in `positions`, or no grids and the single-cube positions (VoxelFragmenter).
    virtual std::vector<VoxelData> CreateFragments(const VoxelData& data,
                                                   std::vector<glm::vec3>& positions) = 0;
    virtual bool UseVoxelFragments() const = 0;
};

}  // namespace Frangor::Fragmenting
