// The voxel tool: checks models and the engine's meshing from the command line.
//   voxel info FILE.vox
//   voxel mesh FILE.vox [--model N] [--mesher simple|parallel3]
//   voxel cut FILE.vox [--model N] (--sphere X,Y,Z,R | --cube X,Y,Z,R | --line X1,Y1,Z1,X2,Y2,Z2,R)
//             [--origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None]
// Output is one JSON line on stdout. Bad input prints one line on stderr and exits with code 2.

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "tools/voxelcli/CliCommon.h"
#include "tools/voxelcli/Commands.h"

namespace {

using Command = int (*)(std::span<const std::string_view>);

struct Subcommand {
    std::string_view name;
    Command run;
};

constexpr Subcommand kSubcommands[] = {
    {"info", Frangor::VoxelCli::RunInfo},
    {"mesh", Frangor::VoxelCli::RunMesh},
    {"cut", Frangor::VoxelCli::RunCut},
};

constexpr const char* kUsage =
    "usage: voxel info FILE.vox | voxel mesh FILE.vox [--model N] [--mesher simple|parallel3] | "
    "voxel cut FILE.vox [--model N] (--sphere X,Y,Z,R | --cube X,Y,Z,R | --line "
    "X1,Y1,Z1,X2,Y2,Z2,R) [--origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None]";

int Fail(const char* message) {
    std::fprintf(stderr, "voxel: %s\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's own log lines stay off the console: errors are reported once, below.
    engine::LogCapture quiet;
    if (argc < 2) return Fail(kUsage);
    const std::string_view name = argv[1];
    std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name != name) continue;
        try {
            return subcommand.run(args);
        } catch (const Frangor::VoxelCli::CliError& error) {
            return Fail(error.what());
        } catch (const std::exception& error) {
            return Fail(error.what());
        }
    }
    std::fprintf(stderr, "voxel: unknown command '%s'; %s\n", argv[1], kUsage);
    return 2;
}
