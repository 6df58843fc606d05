#pragma once
// The demo models the destruction scenes load from content/demo/: buildings, a clock tower, a
// bridge, a tree and a statue, each built cell by cell from a few boxes, rings and rules. The
// genmodels tool writes them and the content tests regenerate them to check the committed
// files. Everything is derived from fixed seeds, so every run gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "voxel/VoxReader.h"

namespace genmodels {

struct DemoModel {
    std::string fileName;     ///< e.g. "apartment.vox"
    std::string description;  ///< one line for the folder's README
    Frangor::VoxModel model;  ///< x, y are the ground plane, z points up
};

/// Every demo model, in the order the README lists them.
std::vector<DemoModel> MakeDemoModels();

/// The README.txt text: one line per model with its file name, size (x × y × z) and description.
std::string DemoReadme(const std::vector<DemoModel>& models);

/// One file the folder holds after WriteDemoFolder.
struct WrittenFile {
    std::filesystem::path path;
    std::size_t bytes = 0;
};

/// Writes every model as its own `.vox` file plus `readme` as README.txt into `folder` (created
/// when missing). Gives the files written, or, on the first failure, an empty list and `error`
/// set. Every generated folder is written through this.
std::vector<WrittenFile> WriteModelFolder(const std::filesystem::path& folder,
                                          const std::vector<DemoModel>& models,
                                          const std::string& readme, std::string& error);

/// The demo models and their README through WriteModelFolder.
std::vector<WrittenFile> WriteDemoFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
