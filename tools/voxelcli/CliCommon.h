#pragma once
// Pieces every subcommand of the voxel tool shares: argument reading, loading a model of a
// `.vox` file, the JSON summary of a mesh and its digest, exact number printing. A command
// reports bad input by throwing CliError; main prints its one line and exits with code 2.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/MeshData.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace Frangor::VoxelCli {

class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One positional FILE plus `--name value` (or `--name=value`) options out of a fixed set.
struct ParsedArgs {
    std::string file;
    std::vector<std::pair<std::string, std::string>> options;

    /// The value of `--name`, if it was given.
    std::optional<std::string> Option(std::string_view name) const;
};

/// Throws CliError on an unknown option, a missing value, a repeated option, or a FILE missing
/// or given twice.
ParsedArgs ParseArgs(std::span<const std::string_view> args,
                     std::span<const std::string_view> allowedOptions);

/// Reads the file; throws CliError with the reader's message when it cannot.
VoxFile ReadVoxFile(const std::string& path);

/// `--model N` as an index into `file`'s models (0 when not given); throws CliError when it is
/// not a number or names no model.
std::size_t ModelIndex(const ParsedArgs& args, const VoxFile& file);

/// The grid of one model; throws CliError when the import fails.
VoxelData ImportModel(const VoxFile& file, std::size_t index);
/// Throws CliError when meshing `grid` could exceed the vertex budget (voxel/MeshBudget.h).
void CheckMeshBudget(const VoxelData& grid);

/// Shortest text that reads back as exactly `value` (1, 0.5, -1.5).
std::string Number(float value);
std::string Number(std::int64_t value);
std::string Vector(glm::vec3 value);

/// FNV-1a 64-bit over all positions (x, y, z float32 little-endian, vertex by vertex), then all
/// normals, then all colours (r, g, b, a), then all indices widened to uint32 little-endian.
std::uint64_t MeshDigest(const engine::MeshData& mesh);

/// {"quads":Q,"vertices":V,"indices":I,"index_bits":B,"bounds_center":[..],"bounds_size":[..],
/// "digest":"16 hex digits"}; index bits and bounds are left out when there is no vertex.
std::string MeshJson(const engine::MeshData& mesh);

}  // namespace Frangor::VoxelCli
