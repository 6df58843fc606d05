#pragma once
// Writes models as a `.vox` file that VoxReader reads back to exactly the same models: a
// SIZE/XYZI pair per model (with PACK when there are several) and one RGBA palette holding the
// distinct colours of all models in order of first appearance. Tools and tests use it to make
// files; the game itself never writes models.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "voxel/VoxReader.h"
#include "voxel/VoxResult.h"

namespace Frangor {

class VoxWriter {
public:
    /// Fails, writing nothing, when a size edge is not a whole number in 0..256, a position not
    /// whole numbers in 0..255, or the models use more than 255 distinct colours together.
    static VoxResult<std::vector<std::uint8_t>> Write(std::span<const VoxModel> models);
    /// As Write, then stores the bytes at `path`; gives the number of bytes written.
    static VoxResult<std::size_t> WriteFile(const std::filesystem::path& path,
                                            std::span<const VoxModel> models);
};

}  // namespace Frangor
