/*
 * Publishes the running match as named values. On creation the component adds one callback to the
 * engine's scenario state and keeps the returned token. The callback holds no objects: on each run
 * it fetches manager, canvas and player again, so it copes with one of them being absent. It
 * writes the general keys first, then those that need the manager, then those that need the
 * canvas, and returns early at the first of these two that is missing.
 */
#include "classic/battle/BattleReport.h"

#include <cmath>
#include <string>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleArmorItem.h"
#include "classic/battle/BattleCanvas.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattleRankItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Classic {

namespace {

// Gives an empty string for a missing text and for one that is hidden, itself or through a parent,
// so a leftover string on a hidden label is not reported.
std::string TextOf(const engine::Ref<engine::Text>& ref) {
    const engine::Text* text = ref.Get();
    return text != nullptr && text->Object().ActiveInHierarchy() ? text->text : std::string();
}

}  // namespace

void BattleReport::OnCreated() {
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([](engine::ScenarioState& s) {
        const BattleMgr* mgr = BattleMgr::Instance();
        const BattleCanvas* canvas = BattleCanvas::Instance();
        const Character* player = Character::Instance();
        s.Set("mode", std::string("Battle"));
        s.Set("paused", DataMgr::paused);
        s.Set("coins", DataMgr::ReviveCoinCount());
        s.Set("player.health", player != nullptr ? static_cast<int>(player->health) : 0);
        s.Set("player.weapon", player != nullptr ? player->WeaponId() : -1);
        s.Set("player.dead", player != nullptr && player->Dead);
        s.Set("popup", std::string(BattlePopupName(canvas != nullptr ? canvas->popup
                                                                     : BATTLE_POPUPS::NONE)));
        s.Set("view", std::string());
        s.Set("message", canvas != nullptr ? canvas->message : std::string());
        if (player != nullptr) {
            const glm::vec3 at = player->Object().Position();
            s.Set("player.x", at.x);
            s.Set("player.y", at.y);
            s.Set("player.z", at.z);
        }
        s.Set("Battled", BattleMgr::Battled);
        s.Set("ammo", BattleMgr::GetWeaponAmmo());
        // Without a manager the match keys are left unset in this run; the ones above are still
        // written.
        if (mgr == nullptr) return;
        s.Set("timer", mgr->ShownSeconds());
        s.Set("team", mgr->team);
        s.Set("map", mgr->mapIndex);
        s.Set("over", mgr->over);
        int alive = 0;
        for (const auto* list : {&mgr->human_Items, &mgr->paper_Items}) {
            for (const auto& item : *list) {
                // Both sides count together; empty references in the lists are skipped.
                if (item && !item->Dead) ++alive;
            }
        }
        s.Set("fighters", alive);
        if (const BattleRankItem* rank = mgr->rank.Get()) {
            s.Set("own", rank->score_team0);
            s.Set("other", rank->score_team1);
            for (std::size_t i = 0; i < rank->infos.size(); ++i) {
                // A row whose two texts are hidden reads as a single space, not as an empty
                // string.
                s.Set("rank" + std::to_string(i),
                      TextOf(rank->infos[i].text_Name) + " " + TextOf(rank->infos[i].text_Num));
            }
        }
        if (canvas == nullptr) return;
        s.Set("clock", TextOf(canvas->text_MiddleTimer));
        s.Set("result", canvas->popup == BATTLE_POPUPS::RESULT ? TextOf(canvas->text_ResultTitle)
                                                               : std::string());
        const BattleArmorItem* armor = canvas->armor.Get();
        // Rounds up, so 2.1 seconds left reads 3. The small subtraction keeps a timer a hair above
        // a whole number from showing one second too many.
        s.Set("armor", armor != nullptr && armor->running
                           ? static_cast<int>(std::ceil(armor->timer - 1e-9))
                           : 0);
    });
}

}  // namespace Classic
