#pragma once
// The part models of the voxel figures (content/figures/): heads, torsos, arms and legs of the
// humanoid looks, the brute and the monster body, the monster's slot parts, the dog, the paper
// cut-outs and the cars. Each part is painted cell by cell from one shared palette in the sizes
// of game/figure/FigureShapes.h; a little per-cell shade noise from a fixed hash keeps flat
// faces from looking plastic. Deterministic: the same bytes on every run.

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// Every figure part, by file name (e.g. "humanoid_soldier_head.vox"), sorted.
std::vector<DemoModel> MakeFigureParts();

/// Writes every part plus README.txt into `folder`; as WriteDemoFolder.
std::vector<WrittenFile> WriteFigureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
