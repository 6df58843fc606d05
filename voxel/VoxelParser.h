#pragma once
// A short-lived reader of one model: from the app's packaged files (path + ".vox"), from the
// packaged-data folder on the plain file system (editor mode), or from the resource
// "Voxels/" + name. Data providers and VoxelManager make one per load; every failure is logged
// with the engine's fixed texts and gives nothing.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace Frangor {

class VoxelParser {
public:
    std::string name;  ///< resource name (resource form)
    std::string path;  ///< relative file path, ".vox" appended
    int index = 0;     ///< model index in the file
    bool editorMode = false;

    /// File form: `path` = modelPath + ".vox".
    VoxelParser(std::string_view modelPath, int modelIndex, bool editor);
    /// Resource form: reads the resource "Voxels/" + resourceName; `path` plays no part.
    /// (`editor` must be a real bool, so that a literal 0 index never picks this form.)
    template <std::same_as<bool> Bool>
    VoxelParser(Bool editor, std::string_view resourceName, int modelIndex)
        : name(resourceName), index(modelIndex), editorMode(editor) {}

    /// Reads the file (plain file system when editorMode, else the app package) and imports
    /// model `index`; nothing when any step fails. A file or model over a budget (kVoxMaxCells,
    /// kMaxMeshVertices) logs a warning saying which and gives nothing.
    std::optional<VoxelData> ParseToVoxelData();
    /// Reads the resource and imports model `index`; nothing when any step fails.
    std::optional<VoxelData> ResourceToVoxelData();

    /// App-package read through the manager's packaged files. Without a manager logs
    /// "There is no Voxel Manger in the scene, can't use BSA!" after the manager's own error;
    /// a missing file logs "The file " + path + " does not exist!".
    std::optional<VoxFile> ReadVoxUsingBSA();
    /// Plain-file read of the manager's packaged-data folder combined with `path` (the current
    /// folder when no manager is registered); a missing file logs
    /// "Invalid Path, file does not exist".
    std::optional<VoxFile> ReadVoxUsingIO();
    /// Resource read; a missing resource (or no manager to hold the resources) gives nothing
    /// and logs nothing.
    std::optional<VoxFile> ReadVoxUsingResources();
    /// Model `index` of the file, or null: for no file, and for an index outside the model
    /// list after logging "Invalid modelIndex, your index is too high and is not present in the
    /// vox file!". The model lives in `file`.
    const VoxModel* GetModelFromVoxFile(const std::optional<VoxFile>& file) const;

private:
    std::optional<VoxelData> Import(const std::optional<VoxFile>& file) const;
};

}  // namespace Frangor
