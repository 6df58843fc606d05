/*
 * Registers one callback that reads the scene's live objects each time the state is asked for and
 * writes them out as named keys. Nothing is cached, so the values are those of the moment of the
 * call. The objects it looks up may be missing: some keys then get a neutral value, while the
 * player's position, the offer and the course's keys are not set at all.
 */
#include "classic/run/RunReport.h"

#include <string>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/run/RunCanvas.h"
#include "classic/run/RunGuides.h"
#include "classic/run/RunMgr.h"
#include "classic/run/RunMonsters.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Text.h"

namespace Classic {

void RunReport::OnCreated() {
    // The callback reaches the engine through this, so it must not run once the component is
    // destroyed.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& s) {
        const RunMgr* mgr = RunMgr::Instance();
        const RunCanvas* canvas = RunCanvas::Instance();
        const Character* player = Character::Instance();
        s.Set("mode", std::string("Run"));
        s.Set("paused", DataMgr::paused);
        s.Set("coins", DataMgr::ReviveCoinCount());
        // Without a player, health is 0 and weapon -1 but player.dead stays false, which tells a
        // missing character from a dead one.
        s.Set("player.health", player != nullptr ? static_cast<int>(player->health) : 0);
        s.Set("player.weapon", player != nullptr ? player->WeaponId() : -1);
        s.Set("player.dead", player != nullptr && player->Dead);
        s.Set("popup",
              std::string(RunPopupName(canvas != nullptr ? canvas->popup : RUN_POPUPS::NONE)));
        s.Set("view", std::string());
        std::string toast;
        if (const MessageMgr* messages = MessageMgr::Instance()) {
            const engine::Text* text = messages->message.Get();
            const engine::GameObject* box = messages->content.Get();
            // The text object can still hold an old message, so it counts only while its box is
            // visible.
            if (text != nullptr && box != nullptr && box->ActiveInHierarchy()) toast = text->text;
        }
        s.Set("message", toast);
        if (player != nullptr) {
            const glm::vec3 at = player->Object().Position();
            s.Set("player.x", at.x);
            s.Set("player.y", at.y);
            s.Set("player.z", at.z);
        }
        s.Set("SavePoint", DataMgr::SavePoint);
        s.Set("ReviveCount", DataMgr::ReviveCount);
        s.Set("energy", Character::Energy());
        // tip_Index keeps its value after a step ends, so guiding decides whether it is reported.
        s.Set("guide", RunGuides::guiding ? RunGuides::tip_Index : -1);
        const RunGuides* guides = RunGuides::Instance();
        const engine::HoleMask* mask = guides != nullptr ? guides->mask.Get() : nullptr;
        s.Set("mask", mask != nullptr && mask->Object().ActiveInHierarchy());
        if (canvas != nullptr) s.Set("offer", canvas->weaponIndex);
        if (mgr == nullptr) return;
        s.Set("map", mgr->mapIndex);
        s.Set("points", mgr->currentPoints.size());
        s.Set("progress", mgr->Progress());
        s.Set("limit", mgr->Limit_Y());
        s.Set("won", mgr->won);
        int alive = 0;
        for (RunMonsters* zone : OwnerEngine().FindAll<RunMonsters>())
            alive += static_cast<int>(zone->monsters.size());
        s.Set("monsters", alive);
    });
}

}  // namespace Classic
