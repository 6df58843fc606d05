#pragma once
// SettingView: the sound and music switches, in the menu and as the in-match settings panel.
// Showing it sends host notice 4 and refreshes the texts ("音效：" / "音乐：" + "开" or "关").
// Where it closes to depends on the scene it lives in (remembered at registration): the menu
// returns to its main panel, City and Burst resume the match through `gameResume`, any other
// scene only plays the click. `gameHome` leaves the match for the menu. The home and privacy
// buttons may be absent.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tarnok {

class SettingView final : public engine::ComponentOf<SettingView, ViewBase> {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> yinsiBtn;
    engine::Ref<engine::Button> soundBtn;
    engine::Ref<engine::Button> musicBtn;
    engine::Ref<engine::Text> soundText;
    engine::Ref<engine::Text> musicText;
    /// The scene the panel lives in; set at registration.
    std::string sceneName = "Main";

    /// Set by the match flow of City and Burst: resumes the match with `hidden` hidden.
    std::function<void(View hidden)> gameResume;
    /// Set by the match flow: leaves the match for the menu.
    std::function<void()> gameHome;

    SettingView() { type = View::SettingView; }

    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;

    void OnClick_Close();
    void OnClick_Home();
    void OnClick_Yinsi();
    void OnClick_Sound();
    void OnClick_Music();

private:
    void RefreshTexts();
    bool wired_ = false;
};

}  // namespace Tarnok
