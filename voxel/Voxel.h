#pragma once
// One cell of a voxel grid: a palette index, a solid flag and the face byte the mesher uses.
// Three bytes, in this order; grids are plain arrays of these. The default constructor is
// trivial, so a grid's storage can be allocated zeroed in one block (`Voxel{}` and an array
// allocated value-initialised are all zero: empty cells) or left uninitialised where it is
// overwritten whole; a plain `Voxel v;` is indeterminate until assigned.

#include <cstdint>
#include <type_traits>

namespace Frangor {

struct Voxel {
    std::uint8_t color;   ///< index into the grid's palette
    bool active;          ///< true: the cell is solid
    std::uint8_t normal;  ///< 0 in every grid; the mesher carries a face direction in it

    Voxel() = default;
    constexpr Voxel(std::uint8_t colorIndex, bool isActive)
        : color(colorIndex), active(isActive), normal(0) {}

    /// A copy with the same colour and solid flag and a cleared face byte.
    constexpr Voxel CreateCopy() const { return Voxel(color, active); }
    constexpr bool Equals(const Voxel& other) const {
        return color == other.color && active == other.active && normal == other.normal;
    }
    constexpr bool operator==(const Voxel& other) const { return Equals(other); }
};

static_assert(sizeof(Voxel) == 3, "a Voxel is three bytes");
static_assert(std::is_trivially_default_constructible_v<Voxel> &&
                  std::is_trivially_copyable_v<Voxel>,
              "grids are allocated and copied as blocks");

inline constexpr Voxel emptyVoxel{};

}  // namespace Frangor
