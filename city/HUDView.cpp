/*
 * Wires the settings button to a click sound and a match pause, and leaves showing and hiding to
 * SetShown.
 */
#include "city/HUDView.h"

#include "city/GameMgr.h"
#include "engine/ui/Button.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void HUDView::Register() {
    // Registered again after a reset, the panel keeps its one listener.
    if (!wired_) {
        wired_ = true;
        if (engine::Button* button = settingBtn.Get())
            button->onClick.AddListener([this] { OnClick_Setting(); });
    }
    // Outside the guard on purpose of order: the base registration runs at every call, only the
    // button's listener is added once.
    ViewBase::Register();
}

void HUDView::OnClick_Setting() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameMgr::Game_Paused(View::SettingView);
}

void HUDView::Show(std::function<void()> callback) {
    SetShown(*this, true, callback);
}

void HUDView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

}  // namespace Tarnok
