#include "voxel/VoxelData.h"

#include <array>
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
#include "voxel/VoxReader.h"

namespace Frangor {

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
    if (std::isnan(value)) return std::numeric_limits<int>::min();
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483520.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::uint32_t ColorKey(const VoxColor& c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

}  // namespace

VoxResult<VoxelData> VoxelData::FromVoxModel(const VoxModel& model) {
    using Result = VoxResult<VoxelData>;
    // Sizes from the reader are at most 256 per edge; a hand-made model could claim anything,
    // so the cell count is checked before anything is allocated.
    const glm::vec3 floored(std::floor(model.Size.x), std::floor(model.Size.y),
                            std::floor(model.Size.z));
    constexpr float kMaxEdge = 1 << 24;
    if (!(floored.x >= 0.0f && floored.x <= kMaxEdge && floored.y >= 0.0f &&
          floored.y <= kMaxEdge && floored.z >= 0.0f && floored.z <= kMaxEdge)) {
        return Result::Fail("Invalid model size");
    }
    const glm::ivec3 size(floored);
    const std::int64_t cellCount =
        static_cast<std::int64_t>(size.x) * size.y * static_cast<std::int64_t>(size.z);
    if (cellCount > std::numeric_limits<int>::max()) return Result::Fail("Invalid model size");

    // Palette positions by colour; consecutive voxels usually share a colour, so the last
    // colour is checked before the map.
    std::vector<engine::Color> colors;
    std::unordered_map<std::uint32_t, std::size_t> positionOf;
    std::uint32_t lastKey = 0;
    std::size_t lastPosition = 0;
    bool haveLast = false;
    std::vector<std::uint8_t> cellColor(model.Voxels.size());
    for (std::size_t i = 0; i < model.Voxels.size(); ++i) {
        const VoxColor& c = model.Voxels[i].Color;
        const std::uint32_t key = ColorKey(c);
        if (!haveLast || key != lastKey) {
            auto [it, added] = positionOf.try_emplace(key, colors.size());
            if (added) {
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
    data.voxels.Allocate(static_cast<std::size_t>(cellCount));
    Voxel* cells = data.voxels.Data();
    for (std::size_t i = 0; i < model.Voxels.size(); ++i) {
        const glm::vec3& p = model.Voxels[i].Position;
        const int x = Truncate(p.x);
        const int y = Truncate(p.y);
        const int z = Truncate(p.z);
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
        cells[To1D(x, y, z, size)] = Voxel(cellColor[i], true);
    }
    data.palette.CopyFrom(colors);
    return Result::Ok(std::move(data));
}

namespace {

// Cells are three bytes, so 8 cells are three 64-bit words in which the solid flags sit at
// fixed bytes. Masking the words and adding up their bytes counts 8 cells at once, where a
// cell-by-cell loop reads one byte in three.
constexpr std::size_t kBlockCells = 8;
constexpr std::size_t kBlockBytes = 3 * kBlockCells;

constexpr std::array<std::uint64_t, 3> kActiveMask = [] {
    std::array<std::uint64_t, 3> mask{};
    for (std::size_t cell = 0; cell < kBlockCells; ++cell) {
        const std::size_t byte = 3 * cell + 1;
        mask[byte / 8] |= std::uint64_t{1} << (8 * (byte % 8));
    }
    return mask;
}();

// Solid cells among the 8 at `block` (a bool is stored as 0 or 1, so each masked byte is 0 or
// 1 and the three words never carry into each other).
inline unsigned ActiveInBlock(const std::uint8_t* block) {
    std::uint64_t words[3];
    std::memcpy(words, block, sizeof(words));
    const std::uint64_t flags =
        (words[0] & kActiveMask[0]) + (words[1] & kActiveMask[1]) + (words[2] & kActiveMask[2]);
    return static_cast<unsigned>((flags * 0x0101010101010101ull) >> 56);
}

const std::uint8_t* Bytes(const engine::NativeArray<Voxel>& voxels) {
    return reinterpret_cast<const std::uint8_t*>(voxels.Data());
}

}  // namespace

bool VoxelData::IsEmpty() const {
    const std::size_t blocks = voxels.Length() / kBlockCells;
    const std::uint8_t* bytes = Bytes(voxels);
    for (std::size_t b = 0; b < blocks; ++b) {
        if (ActiveInBlock(bytes + kBlockBytes * b) != 0) return false;
    }
    for (std::size_t i = blocks * kBlockCells; i < voxels.Length(); ++i) {
        if (voxels[i].active) return false;
    }
    return true;
}

bool VoxelData::ActiveCountLarger(int min) const {
    if (min < 0) return true;
    const auto limit = static_cast<std::size_t>(min);
    const std::size_t blocks = voxels.Length() / kBlockCells;
    const std::uint8_t* bytes = Bytes(voxels);
    std::size_t count = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        count += ActiveInBlock(bytes + kBlockBytes * b);
        if (count > limit) return true;
    }
    for (std::size_t i = blocks * kBlockCells; i < voxels.Length(); ++i) {
        if (voxels[i].active && ++count > limit) return true;
    }
    return false;
}

int VoxelData::GetActiveVoxelCount() const {
    const std::size_t blocks = voxels.Length() / kBlockCells;
    const std::uint8_t* bytes = Bytes(voxels);
    std::size_t count = 0;
    for (std::size_t b = 0; b < blocks; ++b)
        count += ActiveInBlock(bytes + kBlockBytes * b);
    for (std::size_t i = blocks * kBlockCells; i < voxels.Length(); ++i) {
        count += voxels[i].active ? 1 : 0;
    }
    return static_cast<int>(count);
}

CachedVoxelData VoxelData::ToCachedVoxelData() const {
    CachedVoxelData cached;
    cached.voxels.assign(voxels.begin(), voxels.end());
    cached.palette.assign(palette.begin(), palette.end());
    cached.length = length;
    return cached;
}

void VoxelData::Dispose() {
    voxels.Dispose();
    palette.Dispose();
}

}  // namespace Frangor
