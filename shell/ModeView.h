#pragma once
// ModeView: the menu's choice between the two sandbox modes. Showing it sends host notice 6 and
// turns on the toggle of the mode chosen last (NewDataMgr::GameModeSelected); a toggle turning on
// selects its mode (title and picture from modeDesc). Start sends host notice 2 and launches the
// selected mode through NewMainMgr::Main_Load; OnClick_StartBtn does the same for an explicit mode
// number (how the lab, mode 9, is launched). Back returns to the main panel.
//
// modeDesc must hold entries for modes 1 and 2 (indices 0 and 1).

#include <vector>

#include "engine/core/Component.h"
#include "shell/ModeDesc.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace Tarnok {

class ModeView final : public engine::ComponentOf<ModeView, ViewBase> {
public:
    std::vector<ModeDesc> modeDesc;
    engine::Ref<engine::Toggle> modeToggle_1;
    engine::Ref<engine::Toggle> modeToggle_2;
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Text> modeTitles;
    engine::Ref<engine::UiImage> modeImage;

    ModeView() { type = View::ModeView; }

    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;

    /// GameModeSelected = index; the title and picture of modeDesc[index - 1]. An index the list
    /// does not hold logs an error and leaves the title and picture as they are.
    void ModeSelected(int index);
    /// Start with the selected mode.
    void OnClick_StartBtn();
    /// Start with mode `num`.
    void OnClick_StartBtn(int num);
    void OnClick_BackBtn();

private:
    void OnToggle(int mode, bool on);
    bool wired_ = false;
};

}  // namespace Tarnok
