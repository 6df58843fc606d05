/*
 * Drives the selection box: Register wires the buttons once, ShowCategory makes one list active,
 * and Show and Hide switch the whole view. The toggles and the lists are tied by index alone, so
 * ToggleAt and the lists array must keep the same order. The last category is remembered in
 * shown_, and the box reopens on it.
 */
#include "city/BoxView.h"

#include "city/GameMgr.h"
#include "city/NewGuideMgr.h"
#include "city/Player.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "shell/Constant.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

// Gives null for an index outside 0 to 5 and may give null for an unset toggle, so callers check
// the result.
engine::Toggle* BoxView::ToggleAt(int index) const {
    switch (index) {
        case 0:
            return togglePapers.Get();
        case 1:
            return toggleEnemys.Get();
        case 2:
            return toggleAllies.Get();
        case 3:
            return toggleVehicles.Get();
        case 4:
            return toggleBuildings.Get();
        case 5:
            return toggleWeapons.Get();
        default:
            return nullptr;
    }
}

void BoxView::Register() {
    // Registered again after a reset, the box keeps its one set of listeners.
    if (!wired_) {
        wired_ = true;
        if (engine::Button* close = closeBtn.Get())
            close->onClick.AddListener([this] { OnClick_Close(); });
        for (int i = 0; i < kCategories; ++i) {
            engine::Toggle* toggle = ToggleAt(i);
            if (toggle == nullptr) continue;
            // The index is captured by value because the listener outlives the loop.
            toggle->onValueChanged.AddListener([this, i](bool on) {
                // The toggle being switched off raises this event too; only the one switched on
                // may click and change the list.
                if (!on) return;
                SoundMgr::Instance().PlayOneShot(Sounds::Click);
                ShowCategory(i);
            });
        }
    }
    ViewBase::Register();
}

void BoxView::ShowCategory(int index) {
    // Rejected before shown_ changes, so shown_ stays a valid index into lists.
    if (index < 0 || index >= kCategories) return;
    shown_ = index;
    for (int i = 0; i < kCategories; ++i)
        if (engine::GameObject* list = lists[static_cast<std::size_t>(i)].Get())
            list->SetActive(i == index);
    // Needed when the category is set from code, as Show does. Setting it without notice keeps the
    // listener from playing a click and calling back into this method.
    if (engine::Toggle* toggle = ToggleAt(index); toggle != nullptr && !toggle->IsOn())
        toggle->SetIsOnWithoutNotify(true);
}

void BoxView::OnClick_Close() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameMgr::Game_Resume(View::BoxView);
    NewGuideMgr::Advance();
}

void BoxView::Show(std::function<void()> callback) {
    Constant::changeState(5);
    if (Player* player = Player::Instance()) player->SwitchWeapon(WeaponType::Gravity);
    // Applied before the view is shown, so the lists and the toggle already agree when it appears.
    ShowCategory(shown_);
    SetShown(*this, true, callback);
}

void BoxView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

}  // namespace Tarnok
