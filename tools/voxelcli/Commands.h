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
/// cut FILE.vox [--model N] (--sphere X,Y,Z,R | --cube X,Y,Z,R | --line X1,Y1,Z1,X2,Y2,Z2,R)
/// [--origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None]: one cut with isolation, then the mesh of what
/// remains. Coordinates are voxel coordinates; the origin defaults to YNeg.
int RunCut(std::span<const std::string_view> args);

}  // namespace Frangor::VoxelCli
