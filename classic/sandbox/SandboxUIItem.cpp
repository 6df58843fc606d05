/*
 * Shows one entry of the sandbox panel and turns a click into a choice. Clicked goes straight to
 * Selected for an unlocked entry; a locked one first waits for the video callback, which stores
 * the unlock. Selected records the entry in its tab, which redraws all its entries, then hands the
 * choice to DataMgr or the character.
 */
#include "classic/sandbox/SandboxUIItem.h"

#include "classic/DataMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/sandbox/SandboxUIParent.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

std::string SandboxUIItem::RewardKey() const {
    return std::string(ItemTypeName(type)) + "_" + std::to_string(index);
}

bool SandboxUIItem::Unlocked() const {
    if (!reward) return true;
    engine::Settings* store = DataMgr::Store();
    // Without a settings store a reward entry counts as locked.
    return store != nullptr && store->GetInt(RewardKey(), 0) == 1;
}

void SandboxUIItem::FindChildren() {
    engine::GameObject& self = Object();
    auto find = [&self](const char* path) {
        engine::GameObject* child = self.FindChild(path);
        return child != nullptr ? child->Handle() : engine::ObjectRef();
    };
    selected_ = find("Selected");
    video_ = find("Video");
    nameText_ = find("Name/Name_Text");
    icon_ = find("Icon");
    // A parent assigned beforehand is kept; the search runs only while it is empty.
    if (!parent) parent = self.GetInParents<SandboxUIParent>(true);
}

void SandboxUIItem::Update_State() {
    FindChildren();
    if (engine::GameObject* icon = icon_.Get()) {
        if (engine::UiImage* image = icon->Get<engine::UiImage>()) image->picture = img;
    }
    if (engine::GameObject* label = nameText_.Get()) {
        if (engine::Text* text = label->Get<engine::Text>()) text->text = name;
    }
    if (engine::GameObject* video = video_.Get()) video->SetActive(!Unlocked());
    const SandboxUIParent* tab = parent.Get();
    const bool chosen = tab != nullptr && tab->selection == this;
    if (engine::GameObject* mark = selected_.Get()) mark->SetActive(chosen);
}

void SandboxUIItem::Clicked() {
    if (Unlocked()) {
        Selected();
        return;
    }
    // The callback may run after this entry is gone, so it holds a reference and tests it rather
    // than capturing `this`.
    engine::Ref<SandboxUIItem> self(this);
    Tarnok::Constant::openVideo([self] {
        SandboxUIItem* item = self.Get();
        if (item == nullptr) return;
        engine::Log::Info("激励对象：" + item->name);
        // Stored before Selected, whose redraw then finds the entry unlocked and hides the video
        // marker.
        if (engine::Settings* store = DataMgr::Store()) store->SetInt(item->RewardKey(), 1);
        item->Selected();
    });
}

void SandboxUIItem::Selected() {
    if (SandboxUIParent* tab = parent.Get()) {
        // Set before Update_Items, since each entry compares itself with the tab's selection.
        tab->selection = engine::Ref<SandboxUIItem>(this);
        tab->Update_Items();
    } else {
        Update_State();
    }
    PlayerActor* player = PlayerActor::Current();
    if (type == ITEM_TYPE::SYRINGES) {
        DataMgr::SetSyringeType(index);
        if (player != nullptr) player->UpdateSyringeScreen();
    } else if (type == ITEM_TYPE::OTHERS) {
        if (player == nullptr) return;
        // The weapon is matched by the displayed name, so a changed label would equip nothing,
        // though the switch to slot 2 still happens.
        if (name == "水 枪") {
            player->EquipOtherWeapon(8);
        } else if (name == "喷火器") {
            player->EquipOtherWeapon(9);
        }
        player->SwitchWeapon(2);
    } else {
        DataMgr::SetItemType(type);
        DataMgr::SetItemIndex(index);
    }
}

}  // namespace Classic
