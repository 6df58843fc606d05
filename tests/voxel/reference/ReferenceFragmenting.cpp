/*
 * Turns removed voxels into fragments: one box around all of them, a series of randomly placed
 * spheres, or single cell positions. Each job works on its own copy of the index list, first
 * dropping entries that are not solid. Cells are then taken off the list as they are used, so a
 * later piece finds them gone. The random jobs repeat for a given seed only while the order of
 * draws and the order of the list stay the same.
 */
#include "tests/voxel/reference/ReferenceFragmenting.h"

#include <algorithm>
#include <cmath>

namespace Frangor::Reference {

namespace {

struct Generator {
    std::uint32_t s;
    // The seed is stepped once before the first draw. A state of 0 stays 0 under these shifts, so
    // with seed 0 every draw gives its lowest value.
    explicit Generator(std::uint32_t seed) : s(seed) { Step(); }
    void Step() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
    }
    // Scales the state to 0..n-1 by keeping the high half of the 64-bit product: n = 10 with s =
    // 0x80000000 gives 5.
    std::uint32_t Next(std::uint32_t n) {
        const std::uint32_t r = static_cast<std::uint32_t>((std::uint64_t{n} * s) >> 32);
        Step();
        return r;
    }
    // max is exclusive. With min equal to max the result is min, yet the state still moves on.
    int Next(int min, int max) {
        const std::uint64_t span = static_cast<std::uint32_t>(max - min);
        const int r = min + static_cast<int>((span * s) >> 32);
        Step();
        return r;
    }
};

glm::ivec3 To3D(int i, glm::ivec3 l) {
    return {i % l.x, (i % (l.x * l.y)) / l.x, i / (l.x * l.y)};
}

// Walks the list from the last entry to the first and removes every index whose cell is empty
// (an index outside the grid counts as empty).
void DropEmpty(std::vector<int>& list, std::span<const Voxel> voxels) {
    // Going backwards means an erase does not shift the entries still to be visited.
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
        const int cell = list[static_cast<std::size_t>(k)];
        const bool solid = cell >= 0 && static_cast<std::size_t>(cell) < voxels.size() &&
                           voxels[static_cast<std::size_t>(cell)].active;
        if (!solid) list.erase(list.begin() + k);
    }
}

bool RemoveIfListed(std::vector<int>& list, int cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

FragmentOutput SingleFragments(std::vector<int> list, std::span<const Voxel> voxels,
                               glm::ivec3 length) {
    FragmentOutput out;
    DropEmpty(list, voxels);
    if (list.empty()) return out;
    glm::ivec3 lo = To3D(list[0], length);
    glm::ivec3 hi = lo;
    for (int cell : list) {
        const glm::ivec3 p = To3D(cell, length);
        lo = glm::ivec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = glm::ivec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    // The upper corner is exclusive. Cells (1,0,0) and (2,1,0) give the corners (1,0,0) and
    // (3,2,1) and four voxels, the middle two empty.
    out.outputLengths = {lo, hi + 1};
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const int cell = x + length.x * (y + length.y * z);
                if (RemoveIfListed(list, cell)) {
                    out.outputFragments.push_back(voxels[static_cast<std::size_t>(cell)]);
                } else {
                    out.outputFragments.push_back(emptyVoxel);
                }
            }
        }
    }
    return out;
}

FragmentOutput SphereFragments(std::vector<int> list, std::span<const Voxel> voxels,
                               glm::ivec3 length, std::uint32_t seed, int sphereMin, int sphereMax,
                               float fragmentCover) {
    FragmentOutput out;
    DropEmpty(list, voxels);
    const int n = static_cast<int>(list.size());
    if (n == 0) return out;
    const float q =
        fragmentCover * static_cast<float>(n) / (static_cast<float>(sphereMin + sphereMax) * 0.5f);
    // Written so that NaN fails as well; the upper bound keeps the cast to int in range. With
    // cover 0.5, 100 cells and sizes 2 and 8, q is 50 / 5 = 10 spheres.
    if (!(q >= 1.0f && q < 2147483648.0f)) return out;
    int count = static_cast<int>(q);
    Generator random(seed);
    for (;;) {
        const int centre = list[random.Next(static_cast<std::uint32_t>(list.size()))];
        const glm::ivec3 c = To3D(centre, length);
        const int r = random.Next(sphereMin, sphereMax);
        out.outputLengths.push_back(c);
        out.outputLengths.push_back(c + glm::ivec3(r + 1));
        for (int dz = 0; dz <= r; ++dz) {
            for (int dy = 0; dy <= r; ++dy) {
                for (int dx = 0; dx <= r; ++dx) {
                    const glm::ivec3 p = c + glm::ivec3(dx, dy, dz);
                    // The squared offset is compared with r itself: r = 4 reaches offset 2 along
                    // an axis, while the box is still 5 cells wide.
                    if (dx * dx + dy * dy + dz * dz > r) {
                        out.outputFragments.push_back(emptyVoxel);
                    } else if (p.x >= length.x || p.y >= length.y || p.z >= length.z) {
                        out.outputFragments.push_back(emptyVoxel);
                    } else {
                        const int cell = p.x + length.x * (p.y + length.y * p.z);
                        if (RemoveIfListed(list, cell)) {
                            out.outputFragments.push_back(voxels[static_cast<std::size_t>(cell)]);
                        } else {
                            out.outputFragments.push_back(emptyVoxel);
                        }
                    }
                }
            }
        }
        if (count < 2) break;
        count -= 1;
        if (list.empty()) break;
    }
    return out;
}

std::vector<glm::ivec3> VoxelFragments(std::vector<int> list, std::span<const Voxel> voxels,
                                       glm::ivec3 length, std::uint32_t seed, float cover) {
    std::vector<glm::ivec3> out;
    DropEmpty(list, voxels);
    // clamp would let NaN through, so it becomes full cover first.
    if (std::isnan(cover)) cover = 1.0f;
    cover = std::clamp(cover, 0.0f, 1.0f);
    const int n = static_cast<int>(list.size());
    if (n == 0) return out;
    const float exact = cover * static_cast<float>(n);
    // Nearest integer, halves to even.
    float whole = std::floor(exact);
    const float frac = exact - whole;
    // At cover 0.5, 5 cells give 2.5 and stay at 2, while 7 cells give 3.5 and become 4.
    if (frac > 0.5f || (frac == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
    const int count = static_cast<int>(whole);
    Generator random(seed);
    for (int k = 0; k < count && !list.empty(); ++k) {
        const std::uint32_t at = random.Next(static_cast<std::uint32_t>(list.size()));
        out.push_back(To3D(list[at], length));
        // Closing the gap instead of moving the last entry into it keeps the order, which decides
        // what the next draw picks.
        list.erase(list.begin() + at);
    }
    return out;
}

}  // namespace Frangor::Reference
