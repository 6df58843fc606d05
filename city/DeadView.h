#pragma once
// DeadView: the death screen of the match. The player's fall (Player::Death) shows it; showing
// it sends host notice 3. Revive asks for a rewarded advert and, once granted, revives the
// match (GameMgr::Game_Revive); retry reloads the mode's scene (Game_Restart) and home goes to
// the menu (Game_Home). A grant that arrives after the screen is gone (the scene changed) does
// nothing: the advert's callback holds a handle to the screen.

#include "engine/core/Handle.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
}

namespace Tarnok {

class DeadView final : public engine::ComponentOf<DeadView, ViewBase> {
public:
    engine::Ref<engine::Button> reviveBtn;
    engine::Ref<engine::Button> retryBtn;
    engine::Ref<engine::Button> homeBtn;

    DeadView() { type = View::DeadView; }
    void Register() override;
    /// Shows the screen, then host notice 3.
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;

    void OnClick_Revive();
    void OnClick_Retry();
    void OnClick_Home();

private:
    bool wired_ = false;
};

}  // namespace Tarnok
