#pragma once
// The classic hub's models under content/classic/: the thirteen guns (ids 0..12), the coin, the
// chest (closed and open), the lock, the star (empty and lit), the starship and the turret of
// the advert dialog, the two language badges, the reward card (waiting and claimed) and the
// level button (open and locked). Each is built from boxes and a few shape rules with fixed
// colours, so every run gives the same bytes; iconbake renders them into the hub's pictures.
// Axes: x is a gun's length (muzzle at -x in the file), z points up, y is the thickness; the
// picture side is +y.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/genmodels/DemoModels.h"

namespace genmodels {

/// Every classic model, in README order.
std::vector<DemoModel> MakeClassicModels();

/// Writes every classic model and README.txt into `folder`, as WriteDemoFolder does.
std::vector<WrittenFile> WriteClassicFolder(const std::filesystem::path& folder,
                                            std::string& error);

}  // namespace genmodels
