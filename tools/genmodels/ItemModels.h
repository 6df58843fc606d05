#pragma once
// The city player's item models, written to content/city/items/: the held items (hammer,
// rifle, rocket launcher, hand blaster, gravity tool, portal gun, TNT, bomb, explosive), the
// projectiles (tracer, rocket, plasma bolt), the TNT marker, the two portal rings and the
// boss's laser eye. Small voxel models built from boxes, discs and rings with fixed colours, so
// every run gives the same bytes. File axes: x right, y forward (the barrel points along +y),
// z up.

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// Every item model, in the order the README lists them.
std::vector<DemoModel> MakeItemModels();

/// Writes every item model and README.txt into `folder` (created when missing); the files
/// written, or on the first failure none and `error` set.
std::vector<WrittenFile> WriteItemFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
