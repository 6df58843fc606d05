#pragma once
// Reads `.vox` model files from bytes or from a plain file: the models (size and voxels, with the
// colour of each voxel resolved through the file's palette or the default one), and the scene
// graph, material, layer, camera and palette-note chunks of newer files. VoxelParser and the
// tools call it; nothing here logs. Every length and count in the file is checked against the
// bytes really there, so a truncated or hostile file yields an error text, never an over-read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "voxel/VoxResult.h"

namespace Frangor {

/// A palette colour as the file stores it: four bytes r, g, b, a.
struct VoxColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const VoxColor&) const = default;
};

struct VoxVoxel {
    glm::vec3 Position{0.0f};  ///< the cell's x, y, z from the XYZI chunk, unchanged
    VoxColor Color;            ///< the colour its colour index names

    bool operator==(const VoxVoxel&) const = default;
};

struct VoxModel {
    glm::vec3 Size{0.0f};          ///< cells along x, y, z from the SIZE chunk
    std::vector<VoxVoxel> Voxels;  ///< in file order

    bool operator==(const VoxModel&) const = default;
};

/// Key-value pairs in file order (keys may repeat; nothing is interpreted).
using VoxDictionary = std::vector<std::pair<std::string, std::string>>;

struct VoxTransformNode {
    std::int32_t id = 0;
    VoxDictionary attributes;
    std::int32_t childId = 0;
    std::int32_t reservedId = 0;
    std::int32_t layerId = 0;
    std::vector<VoxDictionary> frames;
};

struct VoxGroupNode {
    std::int32_t id = 0;
    VoxDictionary attributes;
    std::vector<std::int32_t> children;
};

struct VoxShapeModel {
    std::int32_t modelId = 0;
    VoxDictionary attributes;
};

struct VoxShapeNode {
    std::int32_t id = 0;
    VoxDictionary attributes;
    std::vector<VoxShapeModel> models;
};

/// MATL, rCAM and LAYR all give an id and a dictionary (LAYR also a reserved id).
struct VoxIdDictionary {
    std::int32_t id = 0;
    VoxDictionary attributes;
    std::int32_t reservedId = -1;
};

struct VoxFile {
    std::int32_t version = 0;
    std::vector<VoxModel> Models;  ///< in the order of their SIZE/XYZI pairs
    /// Colour of each colour index: from RGBA, index c is entry c - 1; without RGBA the format's
    /// default palette, index c is entry c. Index 0 has no colour when the file has RGBA.
    std::array<VoxColor, 256> palette{};
    bool hasPaletteChunk = false;

    std::vector<VoxTransformNode> transforms;
    std::vector<VoxGroupNode> groups;
    std::vector<VoxShapeNode> shapes;
    std::vector<VoxIdDictionary> materials;
    std::vector<VoxIdDictionary> layers;
    std::vector<VoxIdDictionary> cameras;
    std::vector<VoxDictionary> renderObjects;
    std::vector<std::string> colorNames;
    std::optional<std::array<std::int32_t, 256>> indexMap;
    /// Chunks read only for their size (MATT, unknown ids, ...).
    std::size_t skippedChunks = 0;
};

/// Largest model edge a file may declare: voxel coordinates are single bytes, so no cell of a
/// bigger model could ever be filled.
inline constexpr int kVoxMaxModelSize = 256;

/// Most cells all models of one file may declare together (four models of 256 x 256 x 256): the
/// import makes a grid of every declared cell, so a small file of many large empty models would
/// otherwise cost gigabytes and minutes. A file over it is refused (VoxResult::overBudget()).
inline constexpr std::int64_t kVoxMaxCells = std::int64_t{4} * 256 * 256 * 256;

/// The format's default palette as little-endian words (entry c is colour index c).
extern const std::array<std::uint32_t, 256> kVoxDefaultPalette;
/// An entry of the default palette: bytes r, g, b, a in the word's memory order.
VoxColor VoxDefaultColor(std::uint8_t index);

class VoxReader {
public:
    static VoxResult<VoxFile> Read(std::span<const std::uint8_t> bytes);
    /// Reads a plain file; a missing or unreadable file is an error like any other. The 20-byte
    /// header is read and checked first, then only the bytes the MAIN chunk claims, and only if
    /// the file holds them: a huge file that is not a model, or one whose header claims more
    /// than it holds, is refused without reading it whole.
    static VoxResult<VoxFile> ReadFile(const std::filesystem::path& path);
};

}  // namespace Frangor
