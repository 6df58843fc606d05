/*
 * Groups solid voxels that touch across a face into components, labels them and cuts the loose
 * ones out as fragments. Label 0 is an empty cell. With an origin face, 1 marks the components
 * touching it and the others number from 2; without one, numbering starts at 1. LabelCells scans
 * and relabels, while LabelCellsByFirstCell reaches the same labels through the flood fill of
 * NumberComponents. ProcessLabels takes finished labels and writes one box of voxels for each
 * label of 2 or more.
 */
#include "tests/voxel/reference/ReferenceIsolation.h"

#include <algorithm>
#include <deque>

namespace Frangor::Reference {

using Isolation::IsolationOrigin;

namespace {

bool OnFace(IsolationOrigin origin, int x, int y, int z, glm::ivec3 l) {
    switch (origin) {
        case IsolationOrigin::XPos:
            return x == l.x - 1;
        case IsolationOrigin::XNeg:
            return x == 0;
        case IsolationOrigin::YPos:
            return y == l.y - 1;
        case IsolationOrigin::YNeg:
            return y == 0;
        case IsolationOrigin::ZPos:
            return z == l.z - 1;
        case IsolationOrigin::ZNeg:
            return z == 0;
        case IsolationOrigin::None:
            return false;
    }
    return false;
}

int Index(int x, int y, int z, glm::ivec3 l) {
    return x + l.x * (y + l.y * z);
}

}  // namespace

// One pass in index order, in which a cell looks only at its neighbours at x-1, y-1 and z-1, the
// ones already labelled. cells must hold at least length.x * length.y * length.z entries.
Labelling LabelCells(std::span<const Voxel> cells, glm::ivec3 length, IsolationOrigin origin) {
    const int lx = length.x;
    const int ly = length.y;
    const int lz = length.z;
    const int n = lx * ly * lz;
    Labelling result;
    std::vector<std::uint16_t>& label = result.labels;
    label.assign(static_cast<std::size_t>(n), 0);
    int next = origin == IsolationOrigin::None ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        if (!cells[static_cast<std::size_t>(i)].active) {
            label[static_cast<std::size_t>(i)] = 0;
            continue;
        }
        // The coordinate tests stop the look back from wrapping: with lx = 4, index 4 has x = 0,
        // so index 3 is not its neighbour.
        const int c = (i / lx) % ly >= 1 ? label[static_cast<std::size_t>(i - lx)] : 0;
        const int d = i % lx >= 1 ? label[static_cast<std::size_t>(i - 1)] : 0;
        const int e = i / (lx * ly) >= 1 ? label[static_cast<std::size_t>(i - lx * ly)] : 0;
        if (c == 0 && d == 0 && e == 0) {
            // Labels are 16 bits wide, so 65535 is the last. Numbers lost in merges are not
            // reused, so a grid can run out with fewer components than that. On this exit the
            // later cells are still 0 and nothing has been raised to 1.
            if (next > 65535) {
                result.ranOut = true;
                return result;
            }
            label[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(next);
            next += 1;
            continue;
        }
        int g = 65536;
        for (int v : {c, d, e}) {
            if (v != 0 && v < g) g = v;
        }
        label[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(g);
        // Where components meet, the lowest label wins and the others are rewritten; cells after i
        // are still unlabelled, so the walk stops there. With no origin and the rows X.X and XXX,
        // the first row gets 1 and 2, and the last cell sees both and turns the 2 into 1.
        for (int v : {c, d, e}) {
            if (v == 0 || v == g) continue;
            for (int j = 0; j < i; ++j) {
                if (label[static_cast<std::size_t>(j)] == v) {
                    label[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(g);
                }
            }
        }
    }
    if (origin == IsolationOrigin::None) return result;

    auto raise = [&](int cell) {
        // An empty cell carries label 0, so without this exit raising it would turn every empty
        // cell into 1.
        if (!cells[static_cast<std::size_t>(cell)].active) return;
        const std::uint16_t b = label[static_cast<std::size_t>(cell)];
        if (b == 1) return;
        for (int j = 0; j < n; ++j) {
            if (label[static_cast<std::size_t>(j)] == b) label[static_cast<std::size_t>(j)] = 1;
        }
    };
    switch (origin) {
        case IsolationOrigin::XPos:
        case IsolationOrigin::XNeg: {
            const int x = origin == IsolationOrigin::XPos ? lx - 1 : 0;
            for (int y = 0; y < ly; ++y) {
                for (int z = 0; z < lz; ++z)
                    raise(Index(x, y, z, length));
            }
            break;
        }
        case IsolationOrigin::YPos:
        case IsolationOrigin::YNeg: {
            const int y = origin == IsolationOrigin::YPos ? ly - 1 : 0;
            for (int x = 0; x < lx; ++x) {
                for (int z = 0; z < lz; ++z)
                    raise(Index(x, y, z, length));
            }
            break;
        }
        case IsolationOrigin::ZPos:
        case IsolationOrigin::ZNeg: {
            const int z = origin == IsolationOrigin::ZPos ? lz - 1 : 0;
            for (int x = 0; x < lx; ++x) {
                for (int y = 0; y < ly; ++y)
                    raise(Index(x, y, z, length));
            }
            break;
        }
        case IsolationOrigin::None:
            break;
    }
    return result;
}

// Flood fill over six neighbours, taking components in order of their lowest index. The loose ones
// are numbered without gaps in 32 bits, so nothing runs out here. If the second of three
// components touches the origin face, they become 2, 1 and 3.
std::vector<std::uint32_t> NumberComponents(std::span<const Voxel> cells, glm::ivec3 length,
                                            IsolationOrigin origin) {
    const int n = length.x * length.y * length.z;
    std::vector<int> component(static_cast<std::size_t>(n), -1);
    std::vector<bool> anchored;
    std::deque<int> queue;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!cells[static_cast<std::size_t>(i)].active ||
            component[static_cast<std::size_t>(i)] >= 0) {
            continue;
        }
        bool touches = false;
        component[static_cast<std::size_t>(i)] = count;
        queue.push_back(i);
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            const int x = cell % length.x;
            const int y = (cell / length.x) % length.y;
            const int z = cell / (length.x * length.y);
            touches = touches || OnFace(origin, x, y, z, length);
            const int nx[6] = {x - 1, x + 1, x, x, x, x};
            const int ny[6] = {y, y, y - 1, y + 1, y, y};
            const int nz[6] = {z, z, z, z, z - 1, z + 1};
            for (int k = 0; k < 6; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nz[k] < 0 || nx[k] >= length.x || ny[k] >= length.y ||
                    nz[k] >= length.z) {
                    continue;
                }
                const int other = Index(nx[k], ny[k], nz[k], length);
                if (cells[static_cast<std::size_t>(other)].active &&
                    component[static_cast<std::size_t>(other)] < 0) {
                    // Marked when queued rather than when taken out, so a cell reachable from
                    // several sides enters the queue once.
                    component[static_cast<std::size_t>(other)] = count;
                    queue.push_back(other);
                }
            }
        }
        anchored.push_back(touches);
        ++count;
    }
    std::vector<std::uint32_t> number(static_cast<std::size_t>(count));
    std::uint32_t next = origin == IsolationOrigin::None ? 1 : 2;
    for (int k = 0; k < count; ++k) {
        number[static_cast<std::size_t>(k)] = anchored[static_cast<std::size_t>(k)] ? 1 : next++;
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const int k = component[static_cast<std::size_t>(i)];
        if (k >= 0) out[static_cast<std::size_t>(i)] = number[static_cast<std::size_t>(k)];
    }
    return out;
}

// Rests on the first cell of a component having no solid neighbour behind it: it gets a fresh
// label, lower than any later one in that component, and this is the label that survives the
// merges in LabelCells.
Labelling LabelCellsByFirstCell(std::span<const Voxel> cells, glm::ivec3 length,
                                IsolationOrigin origin) {
    const int n = length.x * length.y * length.z;
    Labelling result;
    result.labels.assign(static_cast<std::size_t>(n), 0);
    // Component numbers in first-cell order; the first cell of each component is met first.
    const std::vector<std::uint32_t> none = NumberComponents(cells, length, IsolationOrigin::None);
    const std::vector<std::uint32_t> anchoredNumber = NumberComponents(cells, length, origin);
    std::vector<std::uint32_t> firstLabel;
    std::uint32_t provisional = origin == IsolationOrigin::None ? 0 : 1;
    for (int i = 0; i < n; ++i) {
        if (!cells[static_cast<std::size_t>(i)].active) continue;
        const int x = i % length.x;
        const int y = (i / length.x) % length.y;
        const int z = i / (length.x * length.y);
        auto solid = [&](int j) { return cells[static_cast<std::size_t>(j)].active; };
        // The same condition under which LabelCells hands out a new label, so provisional also
        // counts labels that later merge away.
        const bool fresh = !(x > 0 && solid(i - 1)) && !(y > 0 && solid(i - length.x)) &&
                           !(z > 0 && solid(i - length.x * length.y));
        if (fresh && ++provisional > 65535) {
            // Reached at the same cell as in LabelCells, but the labels written so far may differ,
            // since merges and the 1 for anchored components are already applied here.
            result.ranOut = true;
            return result;
        }
        const std::uint32_t k = none[static_cast<std::size_t>(i)];
        // k runs from 1 without gaps, so a k above the size means the first cell of a new
        // component, for which provisional has just gone up. If component 1 used up labels 1 and
        // 2, component 2 gets 3 and firstLabel is {1, 3}.
        if (k > firstLabel.size()) firstLabel.push_back(provisional);
        result.labels[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(
            anchoredNumber[static_cast<std::size_t>(i)] == 1 && origin != IsolationOrigin::None
                ? 1
                : firstLabel[k - 1]);
    }
    return result;
}

Fragments ProcessLabels(std::span<const std::uint16_t> labels, std::span<const Voxel> voxels,
                        glm::ivec2 indexLength) {
    Fragments out;
    const int lx = indexLength.x;
    const int ly = indexLength.y;
    const int n = static_cast<int>(labels.size());
    auto to3D = [&](int i) { return glm::ivec3(i % lx, (i % (lx * ly)) / lx, i / (lx * ly)); };
    for (int i = 0; i < n; ++i) {
        const int l = labels[static_cast<std::size_t>(i)];
        // Passes over empty cells and label 1, which is the anchored part, or the first component
        // when the labels were made without an origin.
        if (l < 2) continue;
        if (std::find(out.checkedLabels.begin(), out.checkedLabels.end(), l) !=
            out.checkedLabels.end()) {
            continue;
        }
        out.checkedLabels.push_back(l);
        glm::ivec3 lo = to3D(i);
        glm::ivec3 hi = lo;
        for (int j = 0; j < n; ++j) {
            if (labels[static_cast<std::size_t>(j)] != l) continue;
            const glm::ivec3 p = to3D(j);
            lo = glm::ivec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = glm::ivec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        // Fragment k has its corners at outputLengths[2k] and [2k + 1], the upper one exclusive.
        // Its voxel count follows from them, which is how a reader finds where the next fragment
        // starts.
        out.outputLengths.push_back(lo);
        out.outputLengths.push_back(hi + 1);
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int y = lo.y; y <= hi.y; ++y) {
                for (int x = lo.x; x <= hi.x; ++x) {
                    const int c = x + lx * (y + ly * z);
                    // Boxes can overlap, so cells of other labels are written as empty and no
                    // voxel is copied twice.
                    out.outputFragments.push_back(labels[static_cast<std::size_t>(c)] == l
                                                      ? voxels[static_cast<std::size_t>(c)]
                                                      : emptyVoxel);
                }
            }
        }
    }
    return out;
}

}  // namespace Frangor::Reference
