#pragma once
// The city's models (content/city/world/): the buildings the city layout places, each in a few seeded
// variants (a palette drawn from the city's palette set and a storey count or tower height), and
// the street props (lamps, traffic lights, benches, bus shelters, hydrants, fences, billboards,
// bins, three kinds of tree, hedges). Buildings are painted at the city's voxel size (0.5 m),
// props at half that (0.25 m). The front of every model faces -y (the street side), x and y span
// the ground and z points up. Deterministic: every run writes the same bytes.
//
// File names: "<kind>_<variant>.vox" for buildings (kind e.g. "warehouse", variant "a".."c"),
// "prop_<kind>.vox" for props. README.txt lists each with its size and a description.

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// The building variants: the 7 demo buildings recoloured (and, where they have storeys,
/// shortened or raised) and the 8 city buildings in three variants each, sorted by file name.
std::vector<DemoModel> MakeCityBuildings();

/// The street props, sorted by file name.
std::vector<DemoModel> MakeCityProps();

/// The sandbox's placeable buildings (kiosk, watchtower, hut), sorted by file name.
std::vector<DemoModel> MakeSandboxBuildings();
std::vector<WrittenFile> WriteSandboxFolder(const std::filesystem::path& folder,
                                            std::string& error);

/// Writes every building and prop plus README.txt into `folder`; as WriteDemoFolder.
std::vector<WrittenFile> WriteCityFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace genmodels
