/*
 * Connects three buttons to the ways on from a lost match. Register attaches the click handlers
 * once. Each handler plays the click sound first; retry and home then call GameMgr at once, while
 * revive waits for the callback given to openVideo.
 */
#include "city/DeadView.h"

#include "city/GameMgr.h"
#include "engine/ui/Button.h"
#include "shell/Constant.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void DeadView::Register() {
    // Registered again after a reset, the screen keeps its one listener per button.
    if (!wired_) {
        wired_ = true;
        // An unset button is skipped, and with wired_ already true a later Register does not
        // attach it, so the three refs must be set before the first call.
        if (engine::Button* b = reviveBtn.Get())
            b->onClick.AddListener([this] { OnClick_Revive(); });
        if (engine::Button* b = retryBtn.Get()) b->onClick.AddListener([this] { OnClick_Retry(); });
        if (engine::Button* b = homeBtn.Get()) b->onClick.AddListener([this] { OnClick_Home(); });
    }
    ViewBase::Register();
}

void DeadView::Show(std::function<void()> callback) {
    SetShown(*this, true, callback);
    Constant::changeState(3);
}

void DeadView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

void DeadView::OnClick_Revive() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    const engine::Ref<DeadView> self(this);
    Constant::openVideo([self] {
        // Granted late, after the match left: nothing to revive.
        const DeadView* view = self.Get();
        // Tested when the grant arrives, not at the click, because the match may have changed
        // state in between.
        if (view == nullptr || !GameMgr::CompareState(GameState::overed)) return;
        GameMgr::Game_Revive();
    });
}

void DeadView::OnClick_Retry() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameMgr::Game_Restart(OwnerEngine());
}

void DeadView::OnClick_Home() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameMgr::Game_Home(OwnerEngine());
}

}  // namespace Tarnok
