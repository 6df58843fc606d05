#pragma once
// Copies every cut-off component of a labelled grid into a box of its own: for each component,
// in the order of its first cell, its minimum corner and maximum corner + (1, 1, 1) go to
// `outputLengths`, and the cells of that box (x fastest; cells of other labels empty) to
// `outputFragments`. Scheduled by IsolationProcessor.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"

namespace Frangor::Isolation {

class IsolationProcessorJob final : public engine::Job {
public:
    const engine::NativeArray<std::uint16_t>* isolationData = nullptr;  ///< the labels
    const engine::NativeArray<Voxel>* voxels = nullptr;
    engine::NativeList<Voxel>* outputFragments = nullptr;
    engine::NativeList<glm::ivec3>* outputLengths = nullptr;
    engine::NativeList<int>* checkedLabels = nullptr;  ///< the cut-off labels, in output order
    glm::ivec2 indexLength{0};                         ///< length.x, length.y of the grid

    /// Scratch: slot of each label during a run (all 0 between runs) and the boxes per slot.
    engine::NativeArray<std::uint32_t>* slotOfLabel = nullptr;
    engine::NativeArray<glm::ivec3>* boxes = nullptr;

    void Execute() override;
};

}  // namespace Frangor::Isolation
