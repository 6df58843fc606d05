/*
 * Switches the panel on and off; the button and Esc both go through Close, so they behave alike.
 */
#include "shell/PrivacyView.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "shell/GameUI.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void PrivacyView::Open() {
    if (!wired_) {
        wired_ = true;
        if (engine::Button* button = closeBtn.Get()) {
            button->onClick.AddListener([this] { Close(); });
        }
    }
    Object().SetActive(true);
}

void PrivacyView::Close() {
    // An inactive panel ignores Close, so the click and the return to settings happen once per
    // opening.
    if (!Object().ActiveSelf()) return;
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    Object().SetActive(false);
    GameUI::ShowView(View::SettingView);
}

void PrivacyView::OnFrame() {
    if (engine::Input::Of(OwnerEngine()).KeyPressed(engine::Key::Escape)) Close();
}

}  // namespace Tarnok
