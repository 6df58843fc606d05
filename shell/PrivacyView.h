#pragma once
// PrivacyView: the menu's privacy notice, opened by the settings panel's privacy button. It is a
// plain panel beside the registered views (the settings panel hides itself when its privacy
// button is pressed): Open shows it, and its close button or Esc hides it and brings the
// settings panel back. The menu scene builds it closed and wires the privacy button to Open.

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace Tarnok {

class PrivacyView final : public engine::ComponentOf<PrivacyView> {
public:
    /// The short notice the panel shows (the scene puts it on the panel's text).
    static constexpr const char* kNotice =
        "砖块城市不收集、不上传任何个人信息。\n"
        "音效、音乐开关和游戏进度只保存在本设备上，\n"
        "删除游戏即一并清除。";

    engine::Ref<engine::Button> closeBtn;

    /// Shows the panel (wiring the close button the first time).
    void Open();
    /// Click sound; hides the panel and shows the settings panel again.
    void Close();

    /// Esc closes the open panel.
    void OnFrame() override;

private:
    bool wired_ = false;
};

}  // namespace Tarnok
