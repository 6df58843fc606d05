/*
 * Prints one JSON object that lists, in file order, each model's size, active voxel count and
 * palette length.
 */
#include <cstdio>
#include <string>

#include "tools/voxelcli/CliCommon.h"
#include "tools/voxelcli/Commands.h"

namespace Frangor::VoxelCli {

int RunInfo(std::span<const std::string_view> args) {
    // The empty list makes ParseArgs refuse every named option.
    const ParsedArgs parsed = ParseArgs(args, {});
    const VoxFile file = ReadVoxFile(parsed.file);
    std::string json = "{\"models\":[";
    for (std::size_t i = 0; i < file.Models.size(); ++i) {
        // A failed import throws before anything is printed, so stdout never gets half a JSON
        // line.
        const VoxelData grid = ImportModel(file, i);
        if (i > 0) json += ",";
        json += "{\"size\":[" + Number(std::int64_t{grid.length.x}) + "," +
                Number(std::int64_t{grid.length.y}) + "," + Number(std::int64_t{grid.length.z}) +
                "],\"active\":" + Number(std::int64_t{grid.GetActiveVoxelCount()}) +
                ",\"palette\":" + Number(static_cast<std::int64_t>(grid.palette.Length())) + "}";
    }
    json += "]}";
    std::printf("%s\n", json.c_str());
    return 0;
}

}  // namespace Frangor::VoxelCli
