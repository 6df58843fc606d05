/*
 * Turns a click into a selection by one of three routes: advert, payment or free. The free and
 * paid routes select at once, while the advert route selects from a callback, and all of them end
 * in Select, which does nothing when there is no manager.
 */
#include "city/SandboxSelect.h"

#include "city/GameMgr.h"
#include "city/NewGuideMgr.h"
#include "city/NewSandboxMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

namespace {

void Select(SandboxSelect* entry) {
    if (NewSandboxMgr* mgr = NewSandboxMgr::Instance()) mgr->Update_Selected(entry);
}

void SetShownObject(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

}  // namespace

void SandboxSelect::Selected() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    // The advert is tested first, so an entry with both flags set is not charged on that click.
    if (reward) {
        // The grant may come frames later (the host's advert): the entry may be gone by then.
        Constant::openVideo([self = engine::Ref<SandboxSelect>(this)] {
            SandboxSelect* entry = self.Get();
            if (entry == nullptr) return;
            // Dropped only once the grant arrives, so an advert that is never granted leaves the
            // offer standing.
            if (!entry->once) entry->reward = false;
            Select(entry);
        });
    } else if (purchase) {
        // A score equal to the price is enough: 50 buys an entry priced 50, 49 does not.
        if (GameMgr::DestroyScore < price) {
            GameMsg::Send(Msg::GAME_MESSAGE, std::string("当前钻石不足"));
        } else {
            if (!once) purchase = false;
            GameMgr::Game_DestroyScore(-price);
            Select(this);
        }
    } else {
        Select(this);
    }
    // Does not wait for the advert's callback.
    NewGuideMgr::Advance();
}

void SandboxSelect::Update_SelectState(const SandboxSelect* select) {
    if (engine::UiImage* image = img.Get()) image->picture = icon;
    if (engine::Text* text = nameText.Get()) {
        text->text = label.empty() ? name : label;
        text->Object().SetActive(showName);
    }
    SetShownObject(video, reward);
    // A null `select` turns the highlight off.
    SetShownObject(highlight, select == this);
    if (priceObj.Get() != nullptr) {
        SetShownObject(priceObj, purchase);
        if (engine::Text* text = priceText.Get()) text->text = std::to_string(price);
    }
}

}  // namespace Tarnok
