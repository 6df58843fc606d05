#pragma once
// What the City scene says about itself to scripted sessions and tests (engine ScenarioState):
// "mode", "gameState", "destroyScore", "buildings.total", "buildings.destroyed" (buildings whose
// voxel object is gone or has lost half its cells), "message" (the text on the message bar,
// empty when hidden), "views" (the names of the panels shown, comma-separated, in registry
// order), "city.loaded" (the staged load finished), "units.allies", "units.enemies",
// "units.papers" (the living placed fighters), "fighting" (a battle runs), "boss.alive",
// "boss.created", "boss.outer", "boss.cores" (the live boss's standing parts) and "boss.armour"
// (percent of its outer cells left; Burst only,
// false and 0 elsewhere), "player.x" and "player.z" (where the player stands, whole metres), and
// the player's keys.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScenarioState.h"

namespace Frangor {
class DynamicVoxelObj;
}

namespace Tarnok {

class BurstBossMgr;
class CityDynamicLoad;
class MessageView;

class CityStatePublisher final : public engine::ComponentOf<CityStatePublisher> {
public:
    std::vector<engine::Ref<Frangor::DynamicVoxelObj>> buildings;
    engine::Ref<MessageView> messageView;
    engine::Ref<CityDynamicLoad> loader;
    engine::Ref<BurstBossMgr> bosses;
    /// The player's keys ("player.health", ...), when a player publishes them.
    std::function<void(const std::function<void(std::string_view, std::string)>&)> playerState;

    /// Buildings counted as destroyed: gone, or below half their starting cells.
    int DestroyedBuildings() const;

    void OnCreated() override;

private:
    engine::ScenarioState::Token token_;
};

}  // namespace Tarnok
