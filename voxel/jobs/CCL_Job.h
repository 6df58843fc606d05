#pragma once
// Labels the 6-connected components of a grid's solid cells, one 16-bit label per cell: 0 empty,
// 1 stays with the object, 2 and above cut off (one value per component). Scheduled by
// CCL_Isolator on its own copy of the cells.
//
// Label values: every component carries the provisional label of its first cell in cell order
// (labels are handed out from 1, or from 2 when an origin face is set, to each solid cell with
// no solid neighbour at x − 1, y − 1 and z − 1), and with an origin face every component
// touching it carries 1. When a run would hand out more provisional labels than 16 bits hold,
// the components are numbered instead in order of their first cell (from 2 with an origin face,
// from 1 without; anchored ones 1); when even the components do not fit, nothing is cut off:
// every solid cell gets 1 and a warning is logged.
//
// The cells come from `inputVoxels`, or, when `inputLabels` is set, from a label array of the
// same grid (nonzero: solid); that array may be `labeling` itself, as every cell is read before
// the first label is written.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"
#include "voxel/jobs/IsolationOrigin.h"

namespace Frangor::Isolation {

/// Scratch storage of the labelling, sized once per grid and reused by every run.
struct CclWorkspace {
    struct Run {
        int start = 0;
        int end = 0;  ///< exclusive
        std::uint32_t label = 0;
    };
    engine::NativeArray<std::uint64_t> rowBits;   ///< solid flags, one bit per cell, per row
    engine::NativeArray<std::uint32_t> parent;    ///< union-find over provisional labels
    engine::NativeArray<std::uint8_t> anchored;   ///< per root: touches the origin face
    engine::NativeArray<std::uint32_t> runLabel;  ///< provisional label of every run, in order
    engine::NativeArray<Run> planeRuns[2];        ///< runs of the current and previous z plane
    engine::NativeArray<int> planeRunCount[2];    ///< runs per row of those planes
    /// Where each row's runs are: its own slot, or the slot of the row at y − 1 it repeats.
    engine::NativeArray<const Run*> planeRunRow[2];
    /// Per row: 0 labelled run by run, 1 a copy of the row at y − 1, 2 of the row at z − 1.
    engine::NativeArray<std::uint8_t> rowCopy;
    /// The row being written and row y = 0 of the previous plane, as final labels.
    engine::NativeArray<std::uint16_t> rowBuffer;
    int wordsPerRow = 0;
    int runsPerRow = 0;

    /// Sizes every buffer for a grid of `length`; allocates only when the size changes.
    void Setup(glm::ivec3 length);
};

class CCL_Job final : public engine::Job {
public:
    glm::ivec3 length{0};
    const engine::NativeArray<Voxel>* inputVoxels = nullptr;
    const engine::NativeArray<std::uint16_t>* inputLabels = nullptr;  ///< used when set
    engine::NativeArray<std::uint16_t>* labeling = nullptr;
    IsolationOrigin originType = IsolationOrigin::YNeg;
    CclWorkspace* workspace = nullptr;
    /// Out: with an origin face, every solid cell not cut off got 1 and every component that
    /// got 1 touches the face (false when the run gave up on too many parts).
    bool anchoredWhole = false;
    /// Out: some cell got a label above 1.
    bool cutAny = false;

    /// Text logged when the components of a grid do not fit the 16-bit labels.
    static constexpr const char* kTooManyParts =
        "Isolation skipped: the grid has more separate parts than 16-bit labels can hold";

    void Execute() override;
};

}  // namespace Frangor::Isolation
