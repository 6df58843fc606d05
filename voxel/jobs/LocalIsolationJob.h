#pragma once
// The labelling run of a CCL_Isolator: the whole-grid pass (CCL_Job), or, after cells were only
// taken out of a grid that hung whole on its origin face, a local pass that floods from the
// removed cells' solid neighbours and so costs what the cut and the parts it frees cost, not
// what the grid does. Scheduled by CCL_Isolator, which owns it and its buffers.
//
// Both keep the label array as the full pass leaves it: 0 empty, 1 stays, 2 and above cut off.
// The local pass hands the cut-off components 2, 3, ... in order of their first cell, so its
// labels equal the full pass's up to a renumbering that keeps their order: the same cells are
// cut off, in the same parts, and any reader that follows labels in cell order (the fragment
// split) sees the same parts in the same order. When its flood would visit more than `budget`
// cells (or the removed cells' box is larger than that), it labels the whole grid instead, from
// the label array (which still marks every solid cell), so its result is the full pass's.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/CCL_Job.h"
#include "voxel/jobs/IsolationOrigin.h"

namespace Frangor::Isolation {

class LocalIsolationJob final : public engine::Job {
public:
    CCL_Job* fullJob = nullptr;  ///< the whole-grid labelling, on the isolator's cell copy
    engine::NativeArray<std::uint16_t>* labeling = nullptr;
    /// In: try the local pass; out: the local pass gave the labels.
    bool local = false;
    /// Cells emptied since the last run (local pass only).
    engine::NativeList<int> removed;
    /// Most cells the local pass may visit before it labels the whole grid instead.
    std::size_t budget = 0;

    /// Out: the cells labelled above 1, when `cutOffListed`; the next local pass reads this to
    /// clear them, as the override emptied them.
    engine::NativeList<int> cutOff;
    bool cutOffListed = false;
    /// Out: the labels are the grid's (0 exactly at empty cells) and the grid, once its cut-off
    /// cells are emptied, hangs whole on the origin face: what a next local pass starts from.
    bool anchoredWhole = false;

    /// Sizes the scratch for a grid of `length`; allocates only when the size changes.
    void Setup(glm::ivec3 length);
    void Execute() override;
    void Dispose();

private:
    struct Part {
        std::size_t begin = 0;  ///< its cells in visited_
        std::size_t end = 0;
        int firstCell = 0;
    };

    bool RunLocal();
    void RunFull(bool fromLabels);
    // Floods the component of `seed`; true when it reaches the origin face or a cell known to
    // do so, false when it ends without (it is cut off). Sets overBudget_ and stops early when
    // the visits pass the budget.
    bool Flood(int seed);
    int FaceDistance(int x, int y, int z) const;

    glm::ivec3 length_{0};
    std::size_t cellCount_ = 0;
    std::size_t cutOffCap_ = 0;
    bool overBudget_ = false;
    std::vector<std::vector<int>> buckets_;  ///< flood frontier by distance to the origin face
    std::vector<int> visited_;               ///< every cell marked by this run, in order
    std::vector<std::uint32_t> boxGroup_;    ///< group of each cell of the removed cells' box
    std::vector<int> groupCells_;            ///< cells of every group, group after group
    std::vector<std::size_t> groupStart_;
    std::vector<Part> parts_;
};

}  // namespace Frangor::Isolation
