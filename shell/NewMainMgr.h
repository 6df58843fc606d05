#pragma once
// NewMainMgr: the menu controller of ChooseScene. When it starts it plays the background music,
// registers the menu's panels (GameUI::Init) and shows the main panel; its operations switch
// between the menu's panels and launch the games: City and Burst through the loading screen,
// the monster lab (mode 9) directly. Instance points at the current menu's controller.

#include "engine/core/Component.h"

namespace Tarnok {

class NewMainMgr final : public engine::ComponentOf<NewMainMgr> {
public:
    /// Minimum display time of the loading screen when a game is launched.
    static constexpr double kLoadSeconds = 1.0;

    static NewMainMgr* Instance() { return instance.Get(); }

    /// Shows MainView; hides ModeView and SettingView.
    void Main_Home();
    /// Hides MainView; shows SettingView.
    void Main_Setting();
    /// Hides SettingView.
    void Main_Yinsi();
    /// Hides MainView; shows ModeView.
    void Main_Mode();
    /// Hides MainView and ModeView, then 1: City and 2: Burst through the loading screen, 9: the
    /// lab's scene at once; any other mode loads nothing.
    void Main_Load(int mode);

    void OnCreated() override { instance = this; }
    void OnStart() override;

private:
    static inline engine::Ref<NewMainMgr> instance;
};

}  // namespace Tarnok
