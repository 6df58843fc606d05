/*
 * Runs the settings panel, whose switches are stored in NewDataMgr: a click flips the stored value
 * and RefreshTexts reads it back for the labels. Register has to come first, as it attaches the
 * handlers and records the scene name that decides what closing does.
 */
#include "shell/SettingView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/Constant.h"
#include "shell/GameUI.h"
#include "shell/NewDataMgr.h"
#include "shell/NewMainMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

namespace {
void Wire(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(handler));
}
}  // namespace

void SettingView::Register() {
    sceneName = OwnerEngine().Scenes().ActiveName();
    // Registering again updates the scene name but must not add listeners twice: a doubled sound
    // handler would flip the switch and flip it straight back.
    if (!wired_) {
        wired_ = true;
        Wire(closeBtn, [this] { OnClick_Close(); });
        Wire(soundBtn, [this] { OnClick_Sound(); });
        Wire(musicBtn, [this] { OnClick_Music(); });
        Wire(homeBtn, [this] { OnClick_Home(); });
        Wire(yinsiBtn, [this] { OnClick_Yinsi(); });
    }
    ViewBase::Register();
}

void SettingView::Show(std::function<void()> callback) {
    Constant::changeState(4);
    RefreshTexts();
    SetShown(*this, true, callback);
}

void SettingView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

void SettingView::RefreshTexts() {
    NewDataMgr& data = NewDataMgr::Instance();
    if (engine::Text* text = soundText.Get()) {
        text->text = std::string("音效：") + (data.Sound() ? "开" : "关");
    }
    if (engine::Text* text = musicText.Get()) {
        text->text = std::string("音乐：") + (data.Music() ? "开" : "关");
    }
}

void SettingView::OnClick_Close() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    if (sceneName == "ChooseScene") {
        if (NewMainMgr* menu = NewMainMgr::Instance()) menu->Main_Home();
    } else if (sceneName == "City" || sceneName == "Burst") {
        // Nothing here hides the panel; that is left to gameResume, and while it is unset the
        // panel stays open.
        if (gameResume) gameResume(View::SettingView);
    }
}

void SettingView::OnClick_Home() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    if (gameHome) gameHome();
}

void SettingView::OnClick_Yinsi() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    // Only hides this panel; the notice itself is opened by the listener the scene adds to the
    // same button.
    GameUI::HideView(View::SettingView);
}

void SettingView::OnClick_Sound() {
    // The click comes before the flip and so obeys the old setting: switching sound off is still
    // heard, switching it on is silent.
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    NewDataMgr& data = NewDataMgr::Instance();
    data.SetSound(!data.Sound());
    RefreshTexts();
}

void SettingView::OnClick_Music() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    NewDataMgr& data = NewDataMgr::Instance();
    data.SetMusic(!data.Music());
    RefreshTexts();
}

}  // namespace Tarnok
