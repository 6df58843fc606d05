#pragma once
// An RGBA8 picture in memory, rows top first: pixels read back from a frame, PNG pictures
// loaded for the UI, screenshots written by tests and tools.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, row 0 is the top row

    static Image Filled(int width, int height, Rgba8 colour);
    /// Loads a PNG (or any format stb_image reads) as RGBA8; nullopt and a warning on failure.
    static std::optional<Image> Load(const std::string& path);
    /// Writes a PNG; false and a warning when any write or the close fails (a partial file is
    /// removed).
    bool SavePng(const std::string& path) const;

    bool Empty() const { return width <= 0 || height <= 0; }
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);
    /// Turns rows upside down (GL reads the bottom row first).
    void FlipRows();
};

}  // namespace engine
