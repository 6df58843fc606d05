/*
 * Publishes the state of the match as named values through ScenarioState. A single callback, added
 * on creation, reads the managers, the views and the scene's references afresh each time it runs.
 * An absent guide, loader, sandbox or boss gives false or 0, so those keys are set on each run.
 */
#include "city/scenes/CityStatePublisher.h"

#include <cmath>

#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/CityDynamicLoad.h"
#include "city/GameMgr.h"
#include "city/MessageView.h"
#include "city/NewGuideMgr.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "engine/core/GameObject.h"
#include "shell/GameUI.h"
#include "shell/View.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

int CityStatePublisher::DestroyedBuildings() const {
    int destroyed = 0;
    for (const auto& ref : buildings) {
        const Frangor::DynamicVoxelObj* obj = ref.Get();
        // A dead reference counts as a destroyed building, so the list should only be given
        // references to buildings that were really made.
        if (obj == nullptr) {
            ++destroyed;
            continue;
        }
        // Destroyed means less than half the voxels left. Doubling avoids rounding on odd counts:
        // of 101 voxels, 50 left counts and 51 does not. A building with a start count of 0 is not
        // counted.
        if (obj->startVoxelCount > 0 && obj->currentVoxelCount * 2 < obj->startVoxelCount)
            ++destroyed;
    }
    return destroyed;
}

void CityStatePublisher::OnCreated() {
    // The callback captures this, so its registration, held through token_, must not outlast the
    // publisher.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
        state.Set("mode", std::string(ToName(GameMgr::mode)));
        state.Set("gameState", std::string(ToName(GameMgr::state)));
        state.Set("destroyScore", GameMgr::DestroyScore);
        state.Set("buildings.total", buildings.size());
        state.Set("buildings.destroyed", DestroyedBuildings());
        const MessageView* bar = messageView.Get();
        state.Set("message", bar != nullptr ? bar->Shown() : std::string());
        std::string views;
        if (const GameUI* ui = GameUI::Instance()) {
            for (const auto& ref : ui->views) {
                const ViewBase* view = ref.Get();
                // Hidden views are skipped; the rest are joined by commas in registry order, and
                // no view shown gives empty text.
                if (view == nullptr || !view->Object().ActiveInHierarchy()) continue;
                if (!views.empty()) views += ",";
                views += ViewName(view->type);
            }
        }
        state.Set("views", views);
        const NewGuideMgr* guide = NewGuideMgr::Instance();
        state.Set("guide.active", NewGuideMgr::Guided);
        state.Set("guide.step", guide != nullptr ? guide->guideIndex : 0);
        state.Set("guide.intro", guide != nullptr && guide->guideStart.Get() != nullptr &&
                                     guide->guideStart.Get()->ActiveSelf());
        const CityDynamicLoad* load = loader.Get();
        state.Set("city.loaded", load != nullptr && load->Done());
        const NewSandboxMgr* sandbox = NewSandboxMgr::Instance();
        state.Set("units.allies", sandbox != nullptr ? sandbox->Count(SandboxType::Allies) : 0);
        state.Set("units.enemies", sandbox != nullptr ? sandbox->Count(SandboxType::Enemy) : 0);
        state.Set("units.papers", sandbox != nullptr ? sandbox->Count(SandboxType::Paper) : 0);
        state.Set("fighting", NewSandboxMgr::Fighting());
        const BurstBossMgr* spawner = bosses.Get();
        const BurstBoss* boss = spawner != nullptr ? spawner->Alive() : nullptr;
        state.Set("boss.alive", boss != nullptr);
        state.Set("boss.created", spawner != nullptr ? spawner->Created() : 0);
        state.Set("boss.outer", boss != nullptr ? boss->OuterStanding() : 0);
        state.Set("boss.cores", boss != nullptr ? boss->CoresStanding() : 0);
        state.Set("boss.armour", boss != nullptr ? boss->ArmourLeft() : 0);
        // Where the player stands, to the metre: scripts walk by it.
        const glm::vec3 at = Player::Position();
        // lround rounds halves away from zero: 12.5 becomes 13 and -12.5 becomes -13.
        state.Set("player.x", static_cast<int>(std::lround(at.x)));
        state.Set("player.z", static_cast<int>(std::lround(at.z)));
        // The hook is optional; without it the player's own keys are missing, not empty.
        if (playerState)
            playerState([&state](std::string_view key, std::string value) {
                state.Set(std::string(key), std::move(value));
            });
    });
}

}  // namespace Tarnok
