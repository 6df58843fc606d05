#pragma once
// One cell of a voxel grid: a palette index, a solid flag and the face byte the mesher uses.
// Three bytes, in this order; grids are plain arrays of these.

#include <cstdint>

namespace Frangor {

struct Voxel {
    std::uint8_t color = 0;   ///< index into the grid's palette
    bool active = false;      ///< true: the cell is solid
    std::uint8_t normal = 0;  ///< 0 in every grid; the mesher carries a face direction in it

    constexpr Voxel() = default;
    constexpr Voxel(std::uint8_t colorIndex, bool isActive) : color(colorIndex), active(isActive) {}

    /// A copy with the same colour and solid flag and a cleared face byte.
    constexpr Voxel CreateCopy() const { return Voxel(color, active); }
    constexpr bool Equals(const Voxel& other) const {
        return color == other.color && active == other.active && normal == other.normal;
    }
    constexpr bool operator==(const Voxel& other) const { return Equals(other); }
};

static_assert(sizeof(Voxel) == 3, "a Voxel is three bytes");

inline constexpr Voxel emptyVoxel{};

}  // namespace Frangor
