#pragma once
// Literal fragment jobs, straight from the fragmenting rules: linear membership searches,
// order-keeping removal from the list, and the generator written out step by step.

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "voxel/Voxel.h"

namespace Frangor::Reference {

struct FragmentOutput {
    std::vector<Voxel> outputFragments;
    std::vector<glm::ivec3> outputLengths;
};

FragmentOutput SingleFragments(std::vector<int> removedVoxels, std::span<const Voxel> voxels,
                               glm::ivec3 length);
FragmentOutput SphereFragments(std::vector<int> removedVoxels, std::span<const Voxel> voxels,
                               glm::ivec3 length, std::uint32_t seed, int sphereMin, int sphereMax,
                               float fragmentCover);
std::vector<glm::ivec3> VoxelFragments(std::vector<int> removedVoxels,
                                       std::span<const Voxel> voxels, glm::ivec3 length,
                                       std::uint32_t seed, float cover);

}  // namespace Frangor::Reference
