/*
 * Meshes one model of a voxel file and prints the mesh as JSON. The mesher name is checked before
 * the file is read, so a wrong name fails early. The chosen type then decides both the mesher and
 * whether its job system uses workers or runs inline.
 */
#include <cstdio>
#include <string>

#include "engine/jobs/JobSystem.h"
#include "tools/voxelcli/CliCommon.h"
#include "tools/voxelcli/Commands.h"
#include "voxel/jobs/MesherBase.h"

namespace Frangor::VoxelCli {

int RunMesh(std::span<const std::string_view> args) {
    constexpr std::string_view options[] = {"model", "mesher"};
    const ParsedArgs parsed = ParseArgs(args, options);
    MeshCalculationType type = MeshCalculationType::Simple;
    if (const auto mesher = parsed.Option("mesher")) {
        if (*mesher == "parallel3") {
            type = MeshCalculationType::Parallel3;
        } else if (*mesher != "simple") {
            throw CliError("unknown mesher '" + *mesher + "' (simple or parallel3)");
        }
    }
    const VoxFile file = ReadVoxFile(parsed.file);
    const VoxelData grid = ImportModel(file, ModelIndex(parsed, file));
    CheckMeshBudget(grid);

    // The three-job mesher runs on workers, as in the game; the single job runs right here.
    engine::JobSystem jobs(
        type == MeshCalculationType::Parallel3 ? engine::JobMode::Workers : engine::JobMode::Inline,
        3);
    // Declared after the job system, so it is destroyed first, while the system it was given still
    // exists.
    auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
    engine::MeshData mesh;
    mesher->Prepare(grid);
    mesher->StartBuildMesh();
    mesher->CompleteMeshBuilding(mesh);
    std::printf("%s\n", MeshJson(mesh).c_str());
    return 0;
}

}  // namespace Frangor::VoxelCli
