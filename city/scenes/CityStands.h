#pragma once
// The stands step of the city scenes: a reward stand (GameHolder) per entry of city_stands.json
// on the streets near the start: a lit pedestal, what it gives turning above it (the weapon's
// model, a unit's or car's token), the orange advert badge of a stand marked `reward`, and a
// trigger box the player walks into. Unit stands take their template from `unitTemplates` (the
// sandbox's unit templates) by the entry's `unit`, vehicle stands their car the same way (the
// scene adds the car templates by their names in cars.json); one without logs and gives nothing.
//
// Object names: "Stand_<name>" (the GameHolder) with "Pedestal", "Show" and "Badge" children.

#include <map>
#include <string>
#include <vector>

#include "city/scenes/MatchTables.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class GameHolder;

std::vector<GameHolder*> BuildCityStands(
    engine::Engine& engine, const MatchTables& tables,
    const std::map<std::string, engine::ObjectRef, std::less<>>& unitTemplates = {});

}  // namespace Tarnok
