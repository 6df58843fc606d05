/*
 * Builds voxel grids from spans, a cached copy or a model read from a file, and answers questions
 * about how many cells are solid. A grid is a flat cell array, a palette and its edge lengths; a
 * cell's colour byte is a position in that palette, so the two arrays belong together.
 * FromVoxModel does the real conversion, from a sparse voxel list to a dense array. The counting
 * methods share ForEachSolidWord, whose callback returns whether to go on.
 */
#include "voxel/VoxelData.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "voxel/CachedVoxelData.h"
#include "voxel/SolidBits.h"
#include "voxel/VoxReader.h"

namespace Frangor {

// The caller keeps the number of cells equal to size.x * size.y * size.z; the constructor takes
// both as given.
VoxelData::VoxelData(std::span<const Voxel> cells, std::span<const engine::Color> colors,
                     glm::ivec3 size)
    : voxels(cells), palette(colors), length(size) {
}

VoxelData::VoxelData(std::span<const Voxel> cells, const engine::NativeArray<engine::Color>& colors,
                     glm::ivec3 size)
    : voxels(cells), palette(colors.AsSpan()), length(size) {
}

VoxelData::VoxelData(const CachedVoxelData& cached)
    : voxels(std::span<const Voxel>(cached.voxels)),
      palette(std::span<const engine::Color>(cached.palette)),
      length(cached.length) {
}

namespace {

// A float coordinate truncated toward zero like an integer cast, with values no int can hold
// pinned to the int range (they are outside every grid either way).
int Truncate(float value) {
    // NaN becomes the lowest int, which the caller's test for negative coordinates then rejects.
    if (std::isnan(value)) return std::numeric_limits<int>::min();
    // 2147483520 is the largest float below 2^31. Casting a float beyond the int range is
    // undefined, so the limits are handled before the cast.
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483520.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::uint32_t ColorKey(const VoxColor& c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

}  // namespace

// Colours are numbered first, then the cells are filled. The first voxel outside the grid fails
// the whole model, and the partly filled grid is dropped.
VoxResult<VoxelData> VoxelData::FromVoxModel(const VoxModel& model) {
    using Result = VoxResult<VoxelData>;
    // Sizes from the reader are at most 256 per edge; a hand-made model could claim anything,
    // so the cell count is checked before anything is allocated.
    const glm::vec3 floored(std::floor(model.Size.x), std::floor(model.Size.y),
                            std::floor(model.Size.z));
    constexpr float kMaxEdge = 1 << 24;
    // Written as a negated range test so that a NaN edge fails too. The bounds also keep the cast
    // to int below defined.
    if (!(floored.x >= 0.0f && floored.x <= kMaxEdge && floored.y >= 0.0f &&
          floored.y <= kMaxEdge && floored.z >= 0.0f && floored.z <= kMaxEdge)) {
        return Result::Fail("Invalid model size");
    }
    const glm::ivec3 size(floored);
    const std::int64_t cellCount =
        static_cast<std::int64_t>(size.x) * size.y * static_cast<std::int64_t>(size.z);
    // Also keeps the solid count of such a grid within the int that GetActiveVoxelCount returns.
    if (cellCount > std::numeric_limits<int>::max()) return Result::Fail("Invalid model size");

    // Palette positions by colour; consecutive voxels usually share a colour, so the last
    // colour is checked before the map.
    std::vector<engine::Color> colors;
    // Voxels coloured red, red, blue give red position 0 and blue position 1, so cellColor holds
    // 0, 0, 1.
    std::unordered_map<std::uint32_t, std::size_t> positionOf;
    std::uint32_t lastKey = 0;
    std::size_t lastPosition = 0;
    bool haveLast = false;
    std::vector<std::uint8_t> cellColor(model.Voxels.size());
    for (std::size_t i = 0; i < model.Voxels.size(); ++i) {
        const VoxColor& c = model.Voxels[i].Color;
        const std::uint32_t key = ColorKey(c);
        if (!haveLast || key != lastKey) {
            // colors.size() is the position the new colour will take, as it is read before the
            // push; for a known colour the map keeps the old position.
            auto [it, added] = positionOf.try_emplace(key, colors.size());
            if (added) {
                // Alpha is fixed at 1, though it still counts in the key: two colours differing
                // only in alpha get two equal entries.
                colors.push_back({static_cast<float>(c.r) / 255.0f,
                                  static_cast<float>(c.g) / 255.0f,
                                  static_cast<float>(c.b) / 255.0f, 1.0f});
            }
            lastKey = key;
            lastPosition = it->second;
            haveLast = true;
        }
        // A file names at most 256 colours, so the position fits in the cell's colour byte.
        cellColor[i] = static_cast<std::uint8_t>(lastPosition);
    }

    VoxelData data;
    data.length = size;
    // The loop below writes only cells that voxels name, so it relies on this allocation for all
    // the others being empty.
    data.voxels.Allocate(static_cast<std::size_t>(cellCount));
    Voxel* cells = data.voxels.Data();
    for (std::size_t i = 0; i < model.Voxels.size(); ++i) {
        const glm::vec3& p = model.Voxels[i].Position;
        const int x = Truncate(p.x);
        const int y = Truncate(p.y);
        const int z = Truncate(p.z);
        // Must come before the write, which goes through a raw pointer. An edge of 4 allows 0 to
        // 3; -0.5 was truncated to 0 and passes.
        if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) {
            const std::string message =
                "Voxel position (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                std::to_string(z) + ") is outside the grid of size (" + std::to_string(size.x) +
                ", " + std::to_string(size.y) + ", " + std::to_string(size.z) + ")";
            engine::Log::Warning("Error sorting Voxel Array! \n Voxel: " + std::to_string(i) +
                                 ", Array Position: " + std::to_string(x) + "/" +
                                 std::to_string(y) + "/" + std::to_string(z) + message);
            return Result::Fail(message);
        }
        // When two voxels name the same cell, the later one in the list wins.
        cells[To1D(x, y, z, size)] = Voxel(cellColor[i], true);
    }
    data.palette.CopyFrom(colors);
    return Result::Ok(std::move(data));
}

// Stops at the first word with a bit set. If the callback never runs, the answer stays true.
bool VoxelData::IsEmpty() const {
    bool empty = true;
    ForEachSolidWord(voxels.AsSpan(), [&empty](std::uint64_t bits, std::size_t, int) {
        empty = bits == 0;
        return empty;
    });
    return empty;
}

bool VoxelData::ActiveCountLarger(int min) const {
    // Any count exceeds a negative minimum, even zero. Returning here also keeps the cast from
    // turning it into a huge limit.
    if (min < 0) return true;
    const auto limit = static_cast<std::size_t>(min);
    std::size_t count = 0;
    ForEachSolidWord(voxels.AsSpan(), [&](std::uint64_t bits, std::size_t, int) {
        count += static_cast<std::size_t>(std::popcount(bits));
        // Goes on only while the answer is open: with a limit of 10, words holding 8 and 5 solid
        // cells end the scan at 13.
        return count <= limit;
    });
    return count > limit;
}

int VoxelData::GetActiveVoxelCount() const {
    std::size_t count = 0;
    ForEachSolidWord(voxels.AsSpan(), [&count](std::uint64_t bits, std::size_t, int) {
        count += static_cast<std::size_t>(std::popcount(bits));
        // An exact count needs the whole grid, so this never stops early; ActiveCountLarger is
        // cheaper for a threshold.
        return true;
    });
    return static_cast<int>(count);
}

// Copies cells and palette element by element; the constructor taking a CachedVoxelData is the way
// back.
CachedVoxelData VoxelData::ToCachedVoxelData() const {
    CachedVoxelData cached;
    cached.voxels.assign(voxels.begin(), voxels.end());
    cached.palette.assign(palette.begin(), palette.end());
    cached.length = length;
    return cached;
}

// Releases both arrays but leaves `length` at its old value.
void VoxelData::Dispose() {
    voxels.Dispose();
    palette.Dispose();
}

}  // namespace Frangor
