#include "voxel/jobs/LocalIsolationJob.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Frangor::Isolation {

namespace {

// Marks of the local pass in the label array, above every part number it hands out.
constexpr std::uint16_t kInFlood = 0xFFFF;   // visited by the flood under way
constexpr std::uint16_t kAnchored = 0xFFFE;  // known to hang on the origin face
constexpr std::size_t kMaxParts = 0xFF00;

}  // namespace

void LocalIsolationJob::Setup(glm::ivec3 length) {
    length_ = glm::max(length, glm::ivec3(0));
    cellCount_ = static_cast<std::size_t>(length_.x) * static_cast<std::size_t>(length_.y) *
                 static_cast<std::size_t>(length_.z);
    // A longer list than this is not kept: the next run is then a full one.
    cutOffCap_ = std::max<std::size_t>(cellCount_ / 8, 1024);
    buckets_.resize(static_cast<std::size_t>(std::max({length_.x, length_.y, length_.z, 1})));
}

void LocalIsolationJob::Dispose() {
    removed = engine::NativeList<int>();
    cutOff = engine::NativeList<int>();
    cutOffListed = false;
    anchoredWhole = false;
    buckets_.clear();
    visited_ = {};
    boxGroup_ = {};
    groupCells_ = {};
    groupStart_ = {};
    parts_ = {};
}

void LocalIsolationJob::Execute() {
    overBudget_ = false;
    if (local) {
        if (RunLocal()) return;
        local = false;
        RunFull(true);
        return;
    }
    RunFull(false);
}

void LocalIsolationJob::RunFull(bool fromLabels) {
    fullJob->inputLabels = fromLabels ? labeling : nullptr;
    fullJob->Execute();
    fullJob->inputLabels = nullptr;
    anchoredWhole = fullJob->anchoredWhole;
    cutOff.Clear();
    cutOffListed = true;
    if (!fullJob->cutAny) return;
    const std::uint16_t* labels = labeling->Data();
    for (std::size_t i = 0; i < cellCount_; ++i) {
        if (labels[i] <= 1) continue;
        if (cutOff.Length() >= cutOffCap_) {
            cutOff.Clear();
            cutOffListed = false;
            anchoredWhole = false;  // the next pass could not clear what this one cut off
            return;
        }
        cutOff.Add(static_cast<int>(i));
    }
}

int LocalIsolationJob::FaceDistance(int x, int y, int z) const {
    switch (fullJob->originType) {
        case IsolationOrigin::XPos:
            return length_.x - 1 - x;
        case IsolationOrigin::XNeg:
            return x;
        case IsolationOrigin::YPos:
            return length_.y - 1 - y;
        case IsolationOrigin::YNeg:
            return y;
        case IsolationOrigin::ZPos:
            return length_.z - 1 - z;
        case IsolationOrigin::ZNeg:
            return z;
        case IsolationOrigin::None:
            break;
    }
    return 1;
}

// Every part cut off now was joined to the origin face before the cut, so it holds a solid
// neighbour of a removed cell: flooding from those neighbours finds every such part. The
// neighbours are first grouped by their connections inside the box around the removed cells
// (one flood per group, not per neighbour), then each group's flood runs nearest-to-the-face
// first and stops at the face or at a cell an earlier flood reached it from, so a group that
// stays anchored costs about its way down to the face, and a group cut off costs its part.
bool LocalIsolationJob::RunLocal() {
    std::uint16_t* labels = labeling->Data();
    const int lx = length_.x;
    const int ly = length_.y;
    const int lz = length_.z;
    if (cutOffListed) {
        for (int c : cutOff)
            labels[c] = 0;
    }
    cutOff.Clear();
    cutOffListed = true;

    glm::ivec3 lo(lx, ly, lz);
    glm::ivec3 hi(-1);
    for (int r : removed) {
        if (r < 0 || static_cast<std::size_t>(r) >= cellCount_) continue;
        labels[r] = 0;
        const int x = r % lx;
        const int y = (r / lx) % ly;
        const int z = r / lx / ly;
        lo = glm::min(lo, glm::ivec3(x, y, z));
        hi = glm::max(hi, glm::ivec3(x, y, z));
    }
    if (hi.x < 0) return true;
    lo = glm::max(lo - 1, glm::ivec3(0));
    hi = glm::min(hi + 1, length_ - 1);
    const glm::ivec3 box = hi - lo + 1;
    const std::size_t boxCells = static_cast<std::size_t>(box.x) * static_cast<std::size_t>(box.y) *
                                 static_cast<std::size_t>(box.z);
    if (boxCells > budget) return false;

    const int sy = lx;
    const int sz = lx * ly;
    auto inBox = [&](int x, int y, int z) {
        return static_cast<std::size_t>((x - lo.x) + box.x * ((y - lo.y) + box.y * (z - lo.z)));
    };
    // Calls f(neighbour, x, y, z) for the grid neighbours of the cell at (x, y, z).
    auto forNeighbours = [&](int c, int x, int y, int z, auto&& f) {
        if (x > 0) f(c - 1, x - 1, y, z);
        if (x + 1 < lx) f(c + 1, x + 1, y, z);
        if (y > 0) f(c - sy, x, y - 1, z);
        if (y + 1 < ly) f(c + sy, x, y + 1, z);
        if (z > 0) f(c - sz, x, y, z - 1);
        if (z + 1 < lz) f(c + sz, x, y, z + 1);
    };

    boxGroup_.assign(boxCells, 0);
    groupCells_.clear();
    groupStart_.clear();
    for (int r : removed) {
        if (r < 0 || static_cast<std::size_t>(r) >= cellCount_) continue;
        forNeighbours(r, r % lx, (r / lx) % ly, r / lx / ly, [&](int n, int x, int y, int z) {
            if (labels[n] == 0 || boxGroup_[inBox(x, y, z)] != 0) return;
            const auto group = static_cast<std::uint32_t>(groupStart_.size() + 1);
            std::size_t next = groupCells_.size();
            groupStart_.push_back(next);
            boxGroup_[inBox(x, y, z)] = group;
            groupCells_.push_back(n);
            for (; next < groupCells_.size(); ++next) {
                const int c = groupCells_[next];
                forNeighbours(c, c % lx, (c / lx) % ly, c / lx / ly,
                              [&](int m, int mx, int my, int mz) {
                                  if (mx < lo.x || my < lo.y || mz < lo.z || mx > hi.x ||
                                      my > hi.y || mz > hi.z || labels[m] == 0) {
                                      return;
                                  }
                                  std::uint32_t& g = boxGroup_[inBox(mx, my, mz)];
                                  if (g != 0) return;
                                  g = group;
                                  groupCells_.push_back(m);
                              });
            }
        });
    }
    groupStart_.push_back(groupCells_.size());

    visited_.clear();
    parts_.clear();
    for (std::size_t g = 0; g + 1 < groupStart_.size(); ++g) {
        const int seed = groupCells_[groupStart_[g]];
        bool anchored = labels[seed] == kAnchored;
        if (!anchored) {
            if (labels[seed] != 1) continue;  // inside a part an earlier flood cut off
            anchored = Flood(seed);
            if (overBudget_ || parts_.size() >= kMaxParts) return false;
        }
        if (!anchored) continue;
        // The whole group hangs on the face: later floods stop as soon as they touch it.
        for (std::size_t i = groupStart_[g]; i < groupStart_[g + 1]; ++i) {
            const int c = groupCells_[i];
            if (labels[c] != 1) continue;
            labels[c] = kAnchored;
            visited_.push_back(c);
        }
    }

    // Parts are numbered in order of their first cell, as the full pass orders its labels.
    std::sort(parts_.begin(), parts_.end(),
              [](const Part& a, const Part& b) { return a.firstCell < b.firstCell; });
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const auto label = static_cast<std::uint16_t>(2 + p);
        for (std::size_t i = parts_[p].begin; i < parts_[p].end; ++i) {
            labels[visited_[i]] = label;
            cutOff.Add(visited_[i]);
        }
    }
    for (int c : visited_) {
        if (labels[c] == kAnchored) labels[c] = 1;
    }
    return true;
}

bool LocalIsolationJob::Flood(int seed) {
    std::uint16_t* labels = labeling->Data();
    const int lx = length_.x;
    const int ly = length_.y;
    const int lz = length_.z;
    const int sy = lx;
    const int sz = lx * ly;
    const std::size_t begin = visited_.size();
    labels[seed] = kInFlood;
    visited_.push_back(seed);

    bool anchored = false;
    std::size_t low = 0;  // no bucket below this holds a cell
    std::size_t top = 0;  // nor above this one
    {
        const int d = FaceDistance(seed % lx, (seed / lx) % ly, seed / lx / ly);
        if (d == 0) {
            anchored = true;
        } else {
            low = top = static_cast<std::size_t>(d);
            buckets_[low].push_back(seed);
        }
    }
    // Returns true when the flood is to stop.
    auto visit = [&](int n, int x, int y, int z) {
        const std::uint16_t v = labels[n];
        if (v == kAnchored) {
            anchored = true;
            return true;
        }
        if (v != 1) return false;  // empty, or already in this flood
        labels[n] = kInFlood;
        visited_.push_back(n);
        if (visited_.size() > budget) {
            overBudget_ = true;
            return true;
        }
        const auto d = static_cast<std::size_t>(FaceDistance(x, y, z));
        if (d == 0) {
            anchored = true;
            return true;
        }
        buckets_[d].push_back(n);
        low = std::min(low, d);
        top = std::max(top, d);
        return false;
    };
    while (!anchored && !overBudget_) {
        while (low <= top && buckets_[low].empty())
            ++low;
        if (low > top) break;
        const int c = buckets_[low].back();
        buckets_[low].pop_back();
        const int x = c % lx;
        const int y = (c / lx) % ly;
        const int z = c / lx / ly;
        if ((x > 0 && visit(c - 1, x - 1, y, z)) || (x + 1 < lx && visit(c + 1, x + 1, y, z)) ||
            (y > 0 && visit(c - sy, x, y - 1, z)) || (y + 1 < ly && visit(c + sy, x, y + 1, z)) ||
            (z > 0 && visit(c - sz, x, y, z - 1)) || (z + 1 < lz && visit(c + sz, x, y, z + 1))) {
            break;
        }
    }
    for (std::size_t d = std::min(low, top); d <= top && d < buckets_.size(); ++d)
        buckets_[d].clear();
    if (overBudget_) return false;

    const std::size_t end = visited_.size();
    if (anchored) {
        for (std::size_t i = begin; i < end; ++i)
            labels[visited_[i]] = kAnchored;
        return true;
    }
    Part part{begin, end, visited_[begin]};
    const auto label = static_cast<std::uint16_t>(2 + parts_.size());
    for (std::size_t i = begin; i < end; ++i) {
        labels[visited_[i]] = label;
        part.firstCell = std::min(part.firstCell, visited_[i]);
    }
    parts_.push_back(part);
    return false;
}

}  // namespace Frangor::Isolation
