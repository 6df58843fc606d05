#pragma once
// The Burst bosses' models (content/city/boss/), painted at 0.5 m a cell like the buildings:
// two designs of about 20 m, each cut into the parts the boss is assembled from. The titan
// (weathered stone over a molten core): legs, arms, a chest plate, the core torso and the head. The
// sentinel (dark alloy and teal light on a tripod): its tripod, four armour plates round the core,
// the core and the head. The front of every part faces -y, z points up. Deterministic.

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// Every boss part, sorted by file name ("titan_leg.vox", "sentinel_plate.vox", ...).
std::vector<DemoModel> MakeBossModels();

/// The boss parts and their README through WriteModelFolder.
std::vector<WrittenFile> WriteBossFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
