#pragma once
// The monster lab's models (content/lab/): the hall and lab room tiles, the doors and the arrow,
// the console desk and its sliding table, the fusion button, the reagent shelf and the rack, the
// capsule and half-capsule (a metal shell and a white liquid core the scene tints in the kind's
// colour), the projector stage with its turntable, shutter door, glass, bars and lever, and the
// monster part sets: one set per DNA kind (head, torso, arms, legs and a signature slot part) in
// the sizes of the monster body, mixed by the scene into the base and fused monsters.
// Deterministic: the same bytes on every run.

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// The eight DNA kinds' part-set stems, by kind value 0..7 ("frost", "bog", ...). A kind's parts
/// are "monster_<stem>_head.vox", "_torso", "_arm_l", "_arm_r", "_leg_l", "_leg_r" and its slot
/// part "monster_<stem>_extra.vox".
const std::vector<std::string>& LabMonsterStems();

/// Every lab model, by file name, sorted.
std::vector<DemoModel> MakeLabModels();

/// Writes every lab model plus README.txt into `folder`; as WriteDemoFolder.
std::vector<WrittenFile> WriteLabFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
