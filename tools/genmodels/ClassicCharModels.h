#pragma once
// The classic character's own models under content/classic/char/: the gravity gun, the syringe
// (its display a separate part, so the game can tint it), the water gun, the flamethrower, the
// projectiles (bullet, enemy bullet, ship bullet, rocket, fire ball) and the armour shell. The
// thirteen guns are the hub's (content/classic/weapon_N.vox). Boxes with fixed colours, so every
// run gives the same bytes. Axes as the figure parts: x right, y the barrel (front), z up.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/genmodels/DemoModels.h"

namespace genmodels {

std::vector<DemoModel> MakeClassicCharModels();

/// Writes every model and README.txt into `folder`, as WriteDemoFolder does.
std::vector<WrittenFile> WriteClassicCharFolder(const std::filesystem::path& folder,
                                                std::string& error);

}  // namespace genmodels
