/*
 * Keeps one tab's selection and redraws its entries, each of which reads that selection back to
 * decide whether it is marked.
 */
#include "classic/sandbox/SandboxUIParent.h"

#include "classic/DataMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/sandbox/SandboxUIItem.h"

namespace Classic {

void SandboxUIParent::Update_Items() {
    for (const engine::Ref<SandboxUIItem>& item : items) {
        if (SandboxUIItem* entry = item.Get()) entry->Update_State();
    }
}

void SandboxUIParent::ClearSelection() {
    selection = nullptr;
    Update_Items();
}

void SandboxUIParent::OnEnabled() {
    // Cleared before the redraw, so the old mark disappears with it.
    if (type != DataMgr::ItemType()) selection = nullptr;
    Update_Items();
    PlayerActor* player = PlayerActor::Current();
    // Without a character the entries are still refreshed.
    if (player == nullptr) return;
    if (type == ITEM_TYPE::SYRINGES) {
        player->EquipOtherWeapon(7);
        player->SwitchWeapon(2);
    } else if (type != ITEM_TYPE::OTHERS) {
        player->SwitchWeapon(0);
    }
}

}  // namespace Classic
