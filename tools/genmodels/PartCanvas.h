#pragma once
// The cell canvas the model generators paint on: a box of optional cells with box, paint and
// mirror helpers, written out as a .vox model with a little per-cell shade noise from a fixed
// hash so flat faces do not look plastic. Shared by the figure parts and the lab models.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DemoModels.h"
#include "game/figure/FigureShapes.h"
#include "voxel/VoxReader.h"

namespace genmodels {

using Frangor::VoxColor;
using Frangor::VoxModel;
using game::shapes::Cells;

constexpr VoxColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

inline std::uint32_t Hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

// A part being painted: a box of optional cells.
class Part {
public:
    Part(std::string name, Cells size, std::uint32_t seed)
        : name_(std::move(name)),
          size_(size),
          seed_(seed),
          cells_(static_cast<std::size_t>(size.x) * size.y * size.z) {}

    /// Shade noise per step of the hash (up to two steps lighter or darker); 0 for none.
    void SetShadeStep(int step) { shadeStep_ = step; }

    int X() const { return size_.x; }
    int Y() const { return size_.y; }
    int Z() const { return size_.z; }
    /// The front face is the highest y.
    int Front() const { return size_.y - 1; }

    void Set(int x, int y, int z, VoxColor c) {
        if (Inside(x, y, z)) cells_[Index(x, y, z)] = c;
    }
    void Clear(int x, int y, int z) {
        if (Inside(x, y, z)) cells_[Index(x, y, z)].reset();
    }
    bool Filled(int x, int y, int z) const { return Inside(x, y, z) && cells_[Index(x, y, z)]; }
    /// Bounds included; cells outside the part are ignored.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, VoxColor c) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    Set(x, y, z, c);
    }
    void Fill(VoxColor c) { Box(0, 0, 0, X() - 1, Y() - 1, Z() - 1, c); }
    /// Repaints only cells that are filled.
    void Paint(int x0, int y0, int z0, int x1, int y1, int z1, VoxColor c) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (Filled(x, y, z)) Set(x, y, z, c);
    }
    void ClearBox(int x0, int y0, int z0, int x1, int y1, int z1) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    Clear(x, y, z);
    }
    /// The part mirrored left to right (for the other arm or leg).
    Part Mirrored(std::string name) const {
        Part m(std::move(name), size_, seed_ + 1);
        for (int z = 0; z < Z(); ++z)
            for (int y = 0; y < Y(); ++y)
                for (int x = 0; x < X(); ++x)
                    m.cells_[Index(X() - 1 - x, y, z)] = cells_[Index(x, y, z)];
        return m;
    }

    DemoModel ToModel(std::string description) const {
        VoxModel model;
        model.Size = glm::vec3(size_.x, size_.y, size_.z);
        for (int z = 0; z < Z(); ++z)
            for (int y = 0; y < Y(); ++y)
                for (int x = 0; x < X(); ++x)
                    if (const auto& cell = cells_[Index(x, y, z)])
                        model.Voxels.push_back({glm::vec3(x, y, z), Shade(*cell, x, y, z)});
        return {name_ + ".vox", std::move(description), std::move(model)};
    }

private:
    bool Inside(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < size_.x && y < size_.y && z < size_.z;
    }
    std::size_t Index(int x, int y, int z) const {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(size_.x) *
                   (static_cast<std::size_t>(y) + static_cast<std::size_t>(size_.y) * z);
    }
    // Up to 4 % lighter or darker per cell.
    VoxColor Shade(VoxColor c, int x, int y, int z) const {
        const int step = static_cast<int>(Hash(x, y, z, seed_) % 5u) - 2;
        const int shade = shadeStep_;
        const auto adjust = [step, shade](std::uint8_t v) {
            return static_cast<std::uint8_t>(std::clamp(v + step * shade, 0, 255));
        };
        return {adjust(c.r), adjust(c.g), adjust(c.b), 255};
    }

    std::string name_;
    Cells size_;
    std::uint32_t seed_;
    int shadeStep_ = 5;
    std::vector<std::optional<VoxColor>> cells_;
};

}  // namespace genmodels
