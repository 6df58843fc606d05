/*
 * Turns a trigger contact into damage on a human fighter, after checking the camera view and tag
 * and finding the fighter through BattleMgr.
 */
#include "classic/battle/BattlePaperRoot.h"

#include "classic/battle/BattleCamera.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"

namespace Classic {

void BattlePaperRoot::Crush(engine::GameObject& other) {
    const BattleCamera* view = camera ? camera.Get() : BattleCamera::Instance();
    if (view == nullptr || !view->far_Distance || !other.CompareTag("Enemy")) return;
    const BattleMgr* mgr = BattleMgr::Instance();
    BattleItem* item = mgr != nullptr ? mgr->ItemOn(other) : nullptr;
    if (item == nullptr || !item->HumanTeam()) return;
    // The attacker is the player the trigger rides on.
    engine::GameObject* self = &Object();
    // The climb ends at the first object tagged "Player", which is what Add_Score needs to credit
    // the kill; with no such tag it ends at the topmost object.
    while (self->Parent() != nullptr && !self->CompareTag("Player"))
        self = self->Parent();
    item->Hurt(kCrush, engine::ObjectRef(self));
}

void BattlePaperRoot::OnTriggerEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) Crush(*other);
}

}  // namespace Classic
