/*
 * Shows a timed loading bar while the real scene loads behind it. OnStart picks the target, starts
 * the held load and turns the times into whole ticks; OnFrame then works through the ticks that
 * are due. Once `released_` is set, the frame handler does nothing more.
 */
#include "classic/LoadScene.h"

#include <cmath>

#include "classic/DataMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Classic {

void LoadScene::OnStart() {
    engine::Engine& e = OwnerEngine();
    target_ = DataMgr::NextScene;
    // "Loading" is refused as a target too, since it would only lead back here.
    if (e.Scenes().IndexOf(target_) < 0 || target_ == "Loading") {
        engine::Log::Error("LoadScene: scene '" + target_ +
                           "' is not registered; going to ChooseScene");
        target_ = "ChooseScene";
        DataMgr::NextScene = target_;
    }
    if (target_ == "ChooseScene") DataMgr::ReturnToHub = true;
    fill_ = 0.1f;
    Show();
    async_ = e.Scenes().LoadInBackground(target_);
    if (async_) async_->SetAllowActivation(false);
    // Rounding absorbs floating-point error. The default 2.0 s gives 100 bar ticks and 5 hold
    // ticks, so activation is allowed at tick 105, or 2.1 s.
    barTicks_ = std::llround(delayTime / kTick);
    holdTicks_ = std::llround(kHold / kTick);
    ticker_.Start(e.Time());
}

void LoadScene::Show() {
    if (engine::UiImage* image = bar.Get()) image->SetFillAmount(fill_);
    if (engine::GameObject* knob = handle.Get()) {
        // A UI handle sits by its rectangle's position; anything else by its transform.
        if (engine::UiRect* rect = knob->Get<engine::UiRect>()) {
            rect->position = {fill_ * 1000.0f, 0};
        } else {
            knob->SetLocalPosition({fill_ * 1000.0f, 0, 0});
        }
    }
}

void LoadScene::OnFrame() {
    if (released_) return;
    for (int n = ticker_.Due(OwnerEngine().Time()); n > 0; --n) {
        // Numbers the due ticks from oldest to newest: with a count of 50 and 3 due, they are 48,
        // 49 and 50. A slow frame thus skips no bar step.
        const std::int64_t tick = ticker_.Count() - n + 1;
        if (tick <= barTicks_) {
            t_.Step();
            // At the default delay each tick adds 0.009, so 100 ticks take the bar from 0.1 to
            // 1.0.
            fill_ += static_cast<float>(0.9 / (delayTime * 50.0));
            Show();
        } else if (tick >= barTicks_ + holdTicks_) {
            released_ = true;
            if (async_) async_->SetAllowActivation(true);
            return;
        }
    }
}

}  // namespace Classic
