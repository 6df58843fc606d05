#pragma once
// MainView: the menu's title panel. Showing it sends host notice 1; its start button leads to the
// mode panel, its settings button to the settings panel. It hides itself when it starts, so the
// menu controller's Main_Home (which starts after it) is what brings it up.

#include "engine/core/Component.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
}

namespace Tarnok {

class MainView final : public engine::ComponentOf<MainView, ViewBase> {
public:
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> settingBtn;

    MainView() { type = View::MainView; }

    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;

    void OnStart() override;

private:
    void OnClick_Start();
    void OnClick_Setting();
    bool wired_ = false;
};

}  // namespace Tarnok
