/*
 * Gets the bytes of a vox file from one of three places, decodes them and turns one model of the
 * result into voxel data. Each read method gives an optional VoxFile, which Import takes through
 * the model choice, the conversion and the mesh budget check. A failure travels on as an empty
 * optional, so later steps pass it along without logging it again.
 */
#include "voxel/VoxelParser.h"

#include <system_error>

#include "engine/base/Log.h"
#include "voxel/MeshBudget.h"
#include "voxel/VoxelManager.h"

namespace Frangor {
namespace {

// Takes the result by value so that the decoded file can be moved out to the caller instead of
// copied.
std::optional<VoxFile> Parsed(VoxResult<VoxFile> read, std::string_view source) {
    if (read) return std::move(read).value();
    if (read.overBudget()) {
        // A well-formed file too costly to load: the game goes on without the model.
        engine::Log::Warning("Vox file " + std::string(source) + " is not loaded: " + read.error());
    } else {
        engine::Log::Error("Invalid vox file " + std::string(source) + ": " + read.error());
    }
    return std::nullopt;
}

}  // namespace

VoxelParser::VoxelParser(std::string_view modelPath, int modelIndex, bool editor)
    : path(std::string(modelPath) + ".vox"), index(modelIndex), editorMode(editor) {
}

std::optional<VoxelData> VoxelParser::ParseToVoxelData() {
    return Import(editorMode ? ReadVoxUsingIO() : ReadVoxUsingBSA());
}

std::optional<VoxelData> VoxelParser::ResourceToVoxelData() {
    return Import(ReadVoxUsingResources());
}

std::optional<VoxelData> VoxelParser::Import(const std::optional<VoxFile>& file) const {
    // The pointer leads into `file`, a temporary of the calling method that lives until this call
    // returns, so the grid must be built before then.
    const VoxModel* model = GetModelFromVoxFile(file);
    if (model == nullptr) return std::nullopt;
    VoxResult<VoxelData> data = VoxelData::FromVoxModel(*model);
    if (!data) return std::nullopt;  // the import has logged why
    if (const std::string problem = MeshBudgetProblem(data.value()); !problem.empty()) {
        // The file form always appends ".vox", so an empty `path` marks the resource form and the
        // message names the resource instead.
        engine::Log::Warning("Vox model " + std::to_string(index) + " of " +
                             (path.empty() ? "Voxels/" + name : path) +
                             " is not loaded: " + problem);
        return std::nullopt;
    }
    return std::move(data).value();
}

std::optional<VoxFile> VoxelParser::ReadVoxUsingBSA() {
    VoxelManager* manager = VoxelManager::Instance();
    if (manager == nullptr) {
        engine::Log::Error("There is no Voxel Manger in the scene, can't use BSA!");
        return std::nullopt;
    }
    manager->LoadBSA();
    VoxFileSource* files = manager->packagedFiles;
    if (files != nullptr && files->Exists(path)) {
        if (std::optional<std::vector<std::uint8_t>> bytes = files->ReadBytes(path)) {
            return Parsed(VoxReader::Read(*bytes), path);
        }
    }
    // Reached when there is no file source, when the file is absent and when its bytes cannot be
    // read; a file that was read but is malformed has already returned above.
    engine::Log::Error("The file " + path + " does not exist!");
    return std::nullopt;
}

std::optional<VoxFile> VoxelParser::ReadVoxUsingIO() {
    const VoxelManager* manager = VoxelManager::Registered();
    const std::filesystem::path full =
        (manager != nullptr ? manager->packagedDataFolder : std::filesystem::path()) / path;
    // With an error_code the check does not throw on a file system failure; it gives false and
    // ends like a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        engine::Log::Error("Invalid Path, file does not exist");
        return std::nullopt;
    }
    return Parsed(VoxReader::ReadFile(full), full.string());
}

std::optional<VoxFile> VoxelParser::ReadVoxUsingResources() {
    const VoxelManager* manager = VoxelManager::Registered();
    if (manager == nullptr || manager->resources == nullptr) return std::nullopt;
    const std::string resource = "Voxels/" + name;
    std::optional<std::vector<std::uint8_t>> bytes = manager->resources->ReadBytes(resource);
    if (!bytes) return std::nullopt;
    return Parsed(VoxReader::Read(*bytes), resource);
}

const VoxModel* VoxelParser::GetModelFromVoxFile(const std::optional<VoxFile>& file) const {
    if (!file) return nullptr;
    // With 3 models the indexes 0 to 2 pass, and an empty list refuses every index. The sign test
    // comes first, so a negative index is never cast to unsigned.
    if (index < 0 || static_cast<std::size_t>(index) >= file->Models.size()) {
        engine::Log::Error(
            "Invalid modelIndex, your index is too high and is not present in the vox file!");
        return nullptr;
    }
    return &file->Models[static_cast<std::size_t>(index)];
}

}  // namespace Frangor
