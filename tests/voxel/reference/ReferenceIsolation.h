#pragma once
// Literal labelling and fragment extraction, straight from the isolation rules: a cell-by-cell
// scan that relabels earlier cells at every merge, the origin pass over the whole grid, and one
// full scan per cut-off component for its box. Also a flood-fill numbering of the components in
// order of their first cell, the oracle for grids that run out of 16-bit provisional labels.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "voxel/Voxel.h"
#include "voxel/jobs/IsolationOrigin.h"

namespace Frangor::Reference {

struct Labelling {
    std::vector<std::uint16_t> labels;
    /// The scan would have handed out a label above 65535; `labels` is then incomplete.
    bool ranOut = false;
};

Labelling LabelCells(std::span<const Voxel> cells, glm::ivec3 length,
                     Isolation::IsolationOrigin origin);

/// Components found by flood fill (6-neighbourhood) and numbered in the order of their first
/// cell: with an origin face the ones touching it get 1 and the rest 2, 3, …; without, 1, 2, ….
/// Numbers are 32-bit so that any grid can be numbered.
std::vector<std::uint32_t> NumberComponents(std::span<const Voxel> cells, glm::ivec3 length,
                                            Isolation::IsolationOrigin origin);

/// The labels of LabelCells computed another way, in linear time, for grids too large for the
/// literal scan: each component (flood fill) carries the provisional label of its first cell,
/// which is the number of cells up to it that get a new label (a solid cell with no solid
/// neighbour at x − 1, y − 1, z − 1), counted from 1, or from 2 with an origin face; with an
/// origin face, components touching it carry 1.
Labelling LabelCellsByFirstCell(std::span<const Voxel> cells, glm::ivec3 length,
                                Isolation::IsolationOrigin origin);

struct Fragments {
    std::vector<Voxel> outputFragments;
    std::vector<glm::ivec3> outputLengths;
    std::vector<int> checkedLabels;
};

Fragments ProcessLabels(std::span<const std::uint16_t> labels, std::span<const Voxel> voxels,
                        glm::ivec2 indexLength);

}  // namespace Frangor::Reference
