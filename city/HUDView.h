#pragma once
// HUDView: the match's corner panel with the settings button. A click pauses the match behind
// the in-match settings panel (GameMgr::Game_Paused(SettingView)); that panel's close resumes.

#include "engine/core/Handle.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
}

namespace Tarnok {

class HUDView final : public engine::ComponentOf<HUDView, ViewBase> {
public:
    engine::Ref<engine::Button> settingBtn;

    HUDView() { type = View::HUDView; }
    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;
    void OnClick_Setting();

private:
    bool wired_ = false;
};

}  // namespace Tarnok
