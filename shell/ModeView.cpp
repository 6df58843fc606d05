#include "shell/ModeView.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"
#include "shell/NewDataMgr.h"
#include "shell/NewMainMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void ModeView::Register() {
    ViewBase::Register();
    if (wired_) return;  // registered again after a reset: the listeners are in place
    wired_ = true;
    if (engine::Toggle* toggle = modeToggle_1.Get()) {
        toggle->onValueChanged.AddListener([this](bool on) { OnToggle(1, on); });
    }
    if (engine::Toggle* toggle = modeToggle_2.Get()) {
        toggle->onValueChanged.AddListener([this](bool on) { OnToggle(2, on); });
    }
    if (engine::Button* button = startBtn.Get()) {
        button->onClick.AddListener([this] { OnClick_StartBtn(); });
    }
    if (engine::Button* button = backBtn.Get()) {
        button->onClick.AddListener([this] { OnClick_BackBtn(); });
    }
}

void ModeView::Show(std::function<void()> callback) {
    Constant::changeState(6);
    engine::Toggle* first = modeToggle_1.Get();
    engine::Toggle* second = modeToggle_2.Get();
    // The panel is still hidden here, so its toggle group does not yet see its members: the
    // toggle of the other mode is turned off by hand, or both would read as on.
    if (NewDataMgr::GameModeSelected == 2 && second != nullptr) {
        second->SetIsOn(true);
        if (first != nullptr) first->SetIsOnWithoutNotify(false);
    } else if (NewDataMgr::GameModeSelected == 1 && first != nullptr) {
        first->SetIsOn(true);
        if (second != nullptr) second->SetIsOnWithoutNotify(false);
    }
    SetShown(*this, true, callback);
}

void ModeView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

void ModeView::OnToggle(int mode, bool on) {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    if (on) ModeSelected(mode);
}

void ModeView::ModeSelected(int index) {
    NewDataMgr::GameModeSelected = index;
    // Runs from a toggle's callback: a list shorter than the toggles leaves the title and picture
    // as they were rather than ending the program.
    if (index < 1 || static_cast<std::size_t>(index) > modeDesc.size()) {
        engine::Log::Error("ModeView: no description for mode " + std::to_string(index) + " (" +
                           std::to_string(modeDesc.size()) + " listed)");
        return;
    }
    const ModeDesc& desc = modeDesc[static_cast<std::size_t>(index - 1)];
    if (engine::Text* title = modeTitles.Get()) title->text = desc.name;
    if (engine::UiImage* image = modeImage.Get()) image->picture = desc.icon;
}

void ModeView::OnClick_StartBtn() {
    OnClick_StartBtn(NewDataMgr::GameModeSelected);
}

void ModeView::OnClick_StartBtn(int num) {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    Constant::changeState(2);
    if (NewMainMgr* menu = NewMainMgr::Instance()) menu->Main_Load(num);
}

void ModeView::OnClick_BackBtn() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    if (NewMainMgr* menu = NewMainMgr::Instance()) menu->Main_Home();
}

}  // namespace Tarnok
