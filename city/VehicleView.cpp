/*
 * Connects the car screen to the score message and the get-out click, and disconnects both on
 * Clear. The listening_ flag pairs the two steps, so a repeated Register adds no second listener
 * and a Clear without a Register removes nothing.
 */
#include "city/VehicleView.h"

#include <string>

#include "city/Player.h"
#include "city/Vehicle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void VehicleView::Register() {
    if (!listening_) {
        listening_ = true;
        if (destroyScore.Get() != nullptr)
            GameMsg::Register(Msg::UPDATE_DESTROYINFO, this, &VehicleView::UpdateDestroyInfo);
        if (engine::Button* out = getOutBtn.Get()) {
            out->onClick.AddListener([] {
                SoundMgr::Instance().PlayOneShot(Sounds::Click);
                if (Player* player = Player::Instance()) player->OutVehicle();
            });
        }
    }
    ViewBase::Register();
}

void VehicleView::Clear() {
    if (listening_) {
        listening_ = false;
        // Register skips the subscription when destroyScore is empty, so the message may have no
        // entry to remove from.
        if (GameMsg::Instance().MsgDict.contains(Msg::UPDATE_DESTROYINFO))
            GameMsg::Remove(Msg::UPDATE_DESTROYINFO, this, &VehicleView::UpdateDestroyInfo);
        // Drops every click listener on the button, since Register keeps no handle to the one it
        // added.
        if (engine::Button* out = getOutBtn.Get()) out->onClick.RemoveAllListeners();
    }
    ViewBase::Clear();
}

void VehicleView::UpdateDestroyInfo(int score) {
    if (engine::Text* text = destroyScore.Get()) text->text = std::to_string(score);
}

void VehicleView::Show(std::function<void()> callback) {
    const Player* player = Player::Instance();
    const Vehicle* car = player != nullptr ? player->currVehicle.Get() : nullptr;
    // With no player or no current car the icon keeps its previous picture.
    if (engine::UiImage* icon = carIcon.Get(); icon != nullptr && car != nullptr)
        icon->picture = car->icon;
    SetShown(*this, true, callback);
}

void VehicleView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

}  // namespace Tarnok
