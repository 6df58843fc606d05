#pragma once
// The subcommands of the voxel tool, one source file each. Each gets the arguments after its
// name, prints its JSON line to stdout and returns the exit code; bad input throws CliError.

#include <span>
#include <string_view>

namespace Frangor::VoxelCli {

/// info FILE.vox: size, solid cell count and palette size of every model.
int RunInfo(std::span<const std::string_view> args);
/// mesh FILE.vox [--model N] [--mesher simple|parallel3]: the greedy mesh at voxel size 1.
int RunMesh(std::span<const std::string_view> args);

}  // namespace Frangor::VoxelCli
