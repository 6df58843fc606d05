#pragma once
// The city step of the City scene: every building of the layout as a destructible voxel object
// that reports its debris to the destroy score and keeps its navigation obstacle fitted, the
// street props as smaller voxel objects grouped per block, the debris and cut-off part
// templates they share, and the staged activation (CityDynamicLoad) over the layout's areas.
// Everything is built inactive; the staged load switches it on over the first frames.
//
// Object names: "Building_<index>_<catalogue name>" (tag "Building", layer 12) with a child
// "Voxel" holding the DynamicVoxelObj; "Props_<block>" groups holding "Prop_<kind>" objects
// (layer 8); "City" above them all, with the CityDynamicLoad.

#include <vector>

#include "city/scenes/CityLayout.h"
#include "engine/core/Component.h"

namespace engine {
class Engine;
}
namespace Frangor {
class DynamicVoxelObj;
}

namespace Tarnok {

class CityDynamicLoad;

inline constexpr int kBuildingLayer = 12;
inline constexpr int kSceneryLayer = 8;
inline constexpr int kGroundLayer = 9;

struct CityBuilt {
    std::vector<engine::Ref<Frangor::DynamicVoxelObj>> buildings;
    engine::Ref<CityDynamicLoad> loader;
};

CityBuilt BuildCityBlocks(engine::Engine& engine, const CityTables& tables,
                          const CityLayout& layout);

}  // namespace Tarnok
