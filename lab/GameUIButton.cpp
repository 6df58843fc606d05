/*
 * Turns a click on the engine button into one UIMgr call chosen by `route` and the control's name.
 * The listener is added once, and a missing button or UIMgr is logged and otherwise ignored.
 */
#include "lab/GameUIButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "lab/SoundMgr.h"
#include "lab/UIMgr.h"

namespace Vesko {

const std::string& GameUIButton::Name() const {
    return buttonName.empty() ? Object().Name() : buttonName;
}

void GameUIButton::Clicked(const std::string& name) {
    UIMgr* ui = UIMgr::Instance();
    if (ui == nullptr) {
        engine::Log::Warning("GameUIButton: no UIMgr for '" + name + "'");
        return;
    }
    // The name redirects the default route alone: a control set to Home stays Home even when it is
    // called "TabletPos".
    const Route way = route == Route::Button && name == "TabletPos" ? Route::Tablet : route;
    switch (way) {
        case Route::Button:
            ui->Button_Clicked(name);
            break;
        case Route::Tablet:
            ui->Tablet_Button(name);
            break;
        case Route::Home:
            ui->PlaySound();
            ui->Home();
            break;
    }
}

void GameUIButton::PlaySound() {
    SoundMgr::OneShot("uiClick");
}

void GameUIButton::OnCreated() {
    if (hooked_) return;
    engine::Button* button = Object().Get<engine::Button>();
    if (button == nullptr) {
        engine::Log::Warning("GameUIButton: '" + Object().Name() + "' has no button");
        return;
    }
    hooked_ = true;
    // Name() is read at each click, so a buttonName changed after hooking takes effect.
    button->onClick.AddListener([this] { Clicked(Name()); });
}

}  // namespace Vesko
