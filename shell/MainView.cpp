/*
 * Wires the title panel's two buttons and answers their clicks. A click plays a sound, then hides
 * this panel and shows the next one through GameUI. GameUI finds both by view type, so the panels
 * hold no references to each other but must be registered there.
 */
#include "shell/MainView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "shell/Constant.h"
#include "shell/GameUI.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void MainView::Register() {
    // A panel registered again after a reset keeps its one set of button listeners.
    if (!wired_) {
        // Set even when a button is missing, so both references must be assigned before the first
        // call.
        wired_ = true;
        if (engine::Button* button = startBtn.Get()) {
            button->onClick.AddListener([this] { OnClick_Start(); });
        }
        if (engine::Button* button = settingBtn.Get()) {
            button->onClick.AddListener([this] { OnClick_Setting(); });
        }
    }
    ViewBase::Register();
}

void MainView::Show(std::function<void()> callback) {
    Constant::changeState(1);
    SetShown(*this, true, callback);
}

void MainView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

void MainView::OnStart() {
    Object().SetActive(false);
}

void MainView::OnClick_Start() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameUI::HideView(View::MainView);
    GameUI::ShowView(View::ModeView);
}

void MainView::OnClick_Setting() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameUI::HideView(View::MainView);
    GameUI::ShowView(View::SettingView);
}

}  // namespace Tarnok
