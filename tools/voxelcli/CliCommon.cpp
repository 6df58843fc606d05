/*
 * Turns command-line words and a .vox file into a voxel grid, and a finished mesh into one line of
 * JSON. On the way in, ParseArgs feeds ReadVoxFile and ModelIndex, and ImportModel converts the
 * chosen model. On the way out, MeshJson joins text from Number and Vector with the hash from
 * MeshDigest. ImportModel does not check its index, so callers must pass one from ModelIndex or
 * one below the model count. The functions share no state, and the failures they detect leave as
 * CliError.
 */
#include "tools/voxelcli/CliCommon.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "voxel/MeshBudget.h"

namespace Frangor::VoxelCli {

// An option given as "--model=" comes back as an empty string, which is distinct from nullopt for
// one that was not given.
std::optional<std::string> ParsedArgs::Option(std::string_view name) const {
    for (const auto& [key, value] : options) {
        if (key == name) return value;
    }
    return std::nullopt;
}

ParsedArgs ParseArgs(std::span<const std::string_view> args,
                     std::span<const std::string_view> allowedOptions) {
    ParsedArgs parsed;
    // A flag is needed because an empty argument also counts as the file, so an empty parsed.file
    // cannot mean "none yet".
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A bare "--" is too short for this branch and is rejected by the next one, while a single
        // "-" passes both and becomes the file name.
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            std::string_view name = arg.substr(2);
            std::optional<std::string_view> value;
            // Splits at the first '=', so the value may itself contain more of them.
            if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            if (std::find(allowedOptions.begin(), allowedOptions.end(), name) ==
                allowedOptions.end()) {
                throw CliError("unknown option --" + std::string(name));
            }
            if (!value) {
                if (i + 1 >= args.size())
                    throw CliError("option --" + std::string(name) + " needs a value");
                // The next argument is taken as it stands, even with a leading dash, so "--cube
                // -1,0,0,2" works with a negative coordinate.
                value = args[++i];
            }
            if (parsed.Option(name))
                throw CliError("option --" + std::string(name) + " given twice");
            parsed.options.emplace_back(std::string(name), std::string(*value));
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            throw CliError("unknown option " + std::string(arg));
        } else {
            if (haveFile) throw CliError("more than one file given: " + std::string(arg));
            parsed.file = std::string(arg);
            haveFile = true;
        }
    }
    if (!haveFile) throw CliError("no .vox file given");
    return parsed;
}

VoxFile ReadVoxFile(const std::string& path) {
    // With an error code the check returns false instead of throwing filesystem_error, so callers
    // still get a CliError.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw CliError("cannot read " + path + ": no such file");
    }
    VoxResult<VoxFile> read = VoxReader::ReadFile(path);
    if (!read.ok()) throw CliError(path + ": " + read.error());
    return std::move(read).value();
}

std::size_t ModelIndex(const ParsedArgs& args, const VoxFile& file) {
    const std::optional<std::string> text = args.Option("model");
    if (!text) {
        if (file.Models.empty()) throw CliError("the file has no model");
        return 0;
    }
    std::size_t index = 0;
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, index);
    // from_chars accepts no leading space or sign for this unsigned type and reports overflow
    // through error. Comparing rest with end catches trailing text: "2x" parses as 2 but stops at
    // the x.
    if (error != std::errc() || rest != end || text->empty()) {
        throw CliError("bad model index '" + *text + "': not a whole number");
    }
    if (index >= file.Models.size()) {
        throw CliError("bad model index " + *text + ": the file has " +
                       std::to_string(file.Models.size()) + " model(s)");
    }
    return index;
}

VoxelData ImportModel(const VoxFile& file, std::size_t index) {
    VoxResult<VoxelData> imported = VoxelData::FromVoxModel(file.Models[index]);
    if (!imported.ok()) {
        // The import's message may span lines; the tool reports one.
        std::string message = imported.error();
        std::replace(message.begin(), message.end(), '\n', ' ');
        throw CliError("model " + std::to_string(index) + ": " + message);
    }
    return std::move(imported).value();
}

std::string Number(float value) {
    char text[64];
    // to_chars writes no terminating zero, so the string's length has to come from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void CheckMeshBudget(const VoxelData& grid) {
    // An empty string from MeshBudgetProblem means the grid is within budget.
    if (const std::string problem = MeshBudgetProblem(grid); !problem.empty()) {
        throw CliError("cannot mesh: " + problem);
    }
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Vector(glm::vec3 value) {
    std::string text = "[";
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) text += ',';
        text += Number(value[axis]);
    }
    text += ']';
    return text;
}

namespace {

struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325ull;

    void Word(std::uint32_t word) {
        // Shifting takes the low byte first on any host: 0x01020304 is hashed as 04, 03, 02, 01.
        // This keeps digests equal across byte orders.
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern and not the value, so 0.0 and -0.0 give different digests although
    // they compare equal.
    void Float(float value) { Word(std::bit_cast<std::uint32_t>(value)); }
};

}  // namespace

std::uint64_t MeshDigest(const engine::MeshData& mesh) {
    Fnv1a fnv;
    for (const glm::vec3& p : mesh.positions) {
        fnv.Float(p.x);
        fnv.Float(p.y);
        fnv.Float(p.z);
    }
    for (const glm::vec3& n : mesh.normals) {
        fnv.Float(n.x);
        fnv.Float(n.y);
        fnv.Float(n.z);
    }
    for (const glm::vec4& c : mesh.colors) {
        fnv.Float(c.r);
        fnv.Float(c.g);
        fnv.Float(c.b);
        fnv.Float(c.a);
    }
    for (std::size_t i = 0; i < mesh.IndexCount(); ++i)
        fnv.Word(mesh.Index(i));
    return fnv.hash;
}

std::string MeshJson(const engine::MeshData& mesh) {
    const auto vertices = static_cast<std::int64_t>(mesh.VertexCount());
    // Counts four vertices per quad, so 24 vertices are reported as 6 quads.
    std::string json = "{\"quads\":" + Number(vertices / 4) + ",\"vertices\":" + Number(vertices) +
                       ",\"indices\":" + Number(static_cast<std::int64_t>(mesh.IndexCount()));
    if (vertices > 0) {
        json += ",\"index_bits\":";
        json += mesh.indexFormat == engine::IndexFormat::UInt16 ? "16" : "32";
        json += ",\"bounds_center\":" + Vector(mesh.bounds.center);
        json += ",\"bounds_size\":" + Vector(mesh.bounds.size);
    }
    // Sixteen hex digits plus the terminating zero. The format pads with leading zeros, so the
    // digest has a constant length.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(MeshDigest(mesh)));
    json += ",\"digest\":\"" + std::string(digest) + "\"}";
    return json;
}

}  // namespace Frangor::VoxelCli
