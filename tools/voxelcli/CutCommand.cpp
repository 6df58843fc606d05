/*
 * Cuts one shape out of a model's voxels, meshes what remains and prints the cut's counts with the
 * mesh summary as one JSON line. ShapeFrom and OriginFrom turn the options into typed values
 * before the file is opened, so a bad shape is reported even when the file is missing.
 * CutVoxelData then changes the grid in place, and the budget check and the mesher both work on
 * that changed grid. The cut and the mesher share one job system.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tools/voxelcli/CliCommon.h"
#include "tools/voxelcli/Commands.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/VoxelCut.h"

namespace Frangor::VoxelCli {
namespace {

using Destruction::DestructionData;
using Destruction::DestructionType;
using Isolation::IsolationOrigin;

// "X,Y,Z,R" style lists of exactly `count` finite numbers.
std::vector<float> NumberList(const std::string& option, const std::string& text,
                              std::size_t count) {
    std::vector<float> values;
    std::size_t begin = 0;
    bool ok = true;
    while (ok) {
        const std::size_t comma = text.find(',', begin);
        const std::size_t stop = comma == std::string::npos ? text.size() : comma;
        float value = 0.0f;
        const auto [next, error] = std::from_chars(text.data() + begin, text.data() + stop, value);
        // from_chars also accepts "inf" and "nan", hence the isfinite test. The comparison with
        // stop rejects pieces such as "1x" or "1 " that parse only in part.
        ok = error == std::errc() && next == text.data() + stop && std::isfinite(value);
        if (ok) values.push_back(value);
        if (comma == std::string::npos) break;
        // After a trailing comma, begin equals the text's size, so the next pass parses an empty
        // piece and fails: "1,2,3,4," is refused and not read as four numbers.
        begin = comma + 1;
    }
    if (!ok || values.size() != count) {
        throw CliError("--" + option + " takes " + std::to_string(count) +
                       " comma-separated numbers, got '" + text + "'");
    }
    return values;
}

DestructionData ShapeFrom(const ParsedArgs& args) {
    const auto sphere = args.Option("sphere");
    const auto cube = args.Option("cube");
    const auto line = args.Option("line");
    if (int(sphere.has_value()) + int(cube.has_value()) + int(line.has_value()) != 1) {
        throw CliError(
            "give exactly one of --sphere X,Y,Z,R, --cube X,Y,Z,R or "
            "--line X1,Y1,Z1,X2,Y2,Z2,R");
    }
    auto radius = [](const char* option, float value) {
        // Zero is allowed. NaN would slip through this comparison, but NumberList has already
        // refused it.
        if (value < 0.0f) {
            throw CliError(std::string("--") + option + ": the radius " + Number(value) +
                           " is negative");
        }
        return value;
    };
    if (line) {
        const std::vector<float> v = NumberList("line", *line, 7);
        radius("line", v[6]);
        return DestructionData(DestructionType::Line, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6]);
    }
    const bool isSphere = sphere.has_value();
    const std::vector<float> v =
        NumberList(isSphere ? "sphere" : "cube", isSphere ? *sphere : *cube, 4);
    radius(isSphere ? "sphere" : "cube", v[3]);
    const glm::vec3 centre{v[0], v[1], v[2]};
    // Sphere and cube have a single point, so the centre fills both point arguments that a line
    // uses for its ends.
    return DestructionData(isSphere ? DestructionType::Sphere : DestructionType::Cube, centre,
                           centre, v[3]);
}

IsolationOrigin OriginFrom(const ParsedArgs& args) {
    struct Name {
        std::string_view text;
        IsolationOrigin origin;
    };
    constexpr Name kNames[] = {
        {"XPos", IsolationOrigin::XPos}, {"XNeg", IsolationOrigin::XNeg},
        {"YPos", IsolationOrigin::YPos}, {"YNeg", IsolationOrigin::YNeg},
        {"ZPos", IsolationOrigin::ZPos}, {"ZNeg", IsolationOrigin::ZNeg},
        {"None", IsolationOrigin::None},
    };
    const auto given = args.Option("origin");
    // Leaving the option out selects YNeg, whereas "None" has to be asked for by name.
    if (!given) return IsolationOrigin::YNeg;
    for (const Name& name : kNames) {
        // The match is exact and case-sensitive, so "ypos" ends in the error below.
        if (name.text == *given) return name.origin;
    }
    throw CliError("unknown origin '" + *given + "' (XPos, XNeg, YPos, YNeg, ZPos, ZNeg or None)");
}

}  // namespace

int RunCut(std::span<const std::string_view> args) {
    // All three shapes are allowed at this stage; ShapeFrom enforces that exactly one is present.
    constexpr std::string_view options[] = {"model", "sphere", "cube", "line", "origin"};
    const ParsedArgs parsed = ParseArgs(args, options);
    const DestructionData cut = ShapeFrom(parsed);
    const IsolationOrigin origin = OriginFrom(parsed);
    const VoxFile file = ReadVoxFile(parsed.file);
    // Not const, because the cut removes cells from this very grid.
    VoxelData grid = ImportModel(file, ModelIndex(parsed, file));

    engine::JobSystem jobs(engine::JobMode::Inline);
    const VoxelCutCounts counts = CutVoxelData(jobs, grid, cut, origin);
    CheckMeshBudget(grid);  // after the cut: removing cells can expose more faces

    auto mesher = Meshing::MakeMesher(MeshCalculationType::Simple, jobs, 1.0f, grid);
    engine::MeshData mesh;
    // Keep these three calls in order: mesh is handed over only in the last one, so it must not be
    // read earlier.
    mesher->Prepare(grid);
    mesher->StartBuildMesh();
    mesher->CompleteMeshBuilding(mesh);

    std::printf(
        "{\"listed\":%d,\"removed\":%d,\"components\":%d,\"cut_off\":%d,\"remaining\":%d,"
        "\"mesh\":%s}\n",
        counts.listed, counts.removed, counts.components, counts.cut_off, counts.remaining,
        MeshJson(mesh).c_str());
    return 0;
}

}  // namespace Frangor::VoxelCli
