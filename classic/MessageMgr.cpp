/*
 * Runs two independent messages: a toast that waits at full size and then shrinks away, and a
 * dialog that sets DataMgr::paused and answers yes by itself when its countdown ends. Show and
 * ShowDialog set up the state and start a ticker on the real clock, and OnFrame advances both by
 * the ticks that are due. Each has a running flag that stops its loop as soon as it ends.
 */
#include "classic/MessageMgr.h"

#include <cmath>

#include "classic/DataMgr.h"
#include "engine/base/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "shell/Constant.h"

namespace Classic {

void MessageMgr::OnCreated() {
    instance = this;
    if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
    if (engine::GameObject* box = dialog.Get()) box->SetActive(false);
}

void MessageMgr::Show(const std::string& str, double duration) {
    if (engine::Text* text = message.Get()) text->text = str;
    // Undoes the shrinking of an earlier toast that may still be running.
    scale_.Set(1.0);
    SetScale();
    if (engine::GameObject* panel = content.Get()) panel->SetActive(true);
    toastTicker_ = engine::Ticker(kScaleTick, engine::ClockKind::Real);
    toastTicker_.Start(OwnerEngine().Time());
    // The wait is counted in whole ticks; a negative duration counts as 0, so shrinking starts at
    // once.
    toastWaitTicks_ = std::llround(std::max(duration, 0.0) / kScaleTick);
    toastRunning_ = true;
}

void MessageMgr::SetScale() {
    if (engine::GameObject* panel = content.Get()) {
        const float s = static_cast<float>(scale_.Value());
        panel->SetLocalScale({s, s, s});
    }
}

void MessageMgr::HideToast() {
    toastRunning_ = false;
    toastTicker_.Stop();
    if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
}

std::string MessageMgr::ToastText() const {
    const engine::GameObject* panel = content.Get();
    const engine::Text* text = message.Get();
    if (panel == nullptr || !panel->ActiveSelf() || text == nullptr) return {};
    return text->text;
}

bool MessageMgr::DialogOpen() const {
    const engine::GameObject* box = dialog.Get();
    return box != nullptr && box->ActiveSelf();
}

void MessageMgr::ShowDialog(int icon, const std::string& title, std::function<void()> call) {
    DataMgr::paused = true;
    // An icon number outside the list hides every picture.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (engine::GameObject* picture = icons[i].Get()) {
            picture->SetActive(static_cast<int>(i) == icon);
        }
    }
    if (engine::Text* text = dialogTitle.Get()) text->text = title;
    if (engine::GameObject* box = dialog.Get()) box->SetActive(true);
    // There is one slot, so a new dialog replaces the callback of an unanswered one.
    callback_ = std::move(call);
    timer_.Set(3.0);
    if (engine::Text* text = timeText.Get())
        text->text = std::to_string(engine::numbers::RoundHalfEven(timer_.Value()));
    countdown_ = engine::Ticker(kCountdownTick, engine::ClockKind::Real);
    countdown_.Start(OwnerEngine().Time());
    countdownRunning_ = true;
}

void MessageMgr::Dialog_Yes() {
    // Stopped before the video opens, so the countdown cannot answer a second time while it plays.
    // The box and the pause stay until the callback runs.
    countdownRunning_ = false;
    countdown_.Stop();
    engine::Ref<MessageMgr> self(this);
    Tarnok::Constant::openVideo([self] {
        MessageMgr* mgr = self.Get();
        if (mgr == nullptr) return;
        // Moved out before the call, so one answer runs it once. The explicit null is needed
        // because a moved-from std::function has no specified content.
        std::function<void()> call = std::move(mgr->callback_);
        mgr->callback_ = nullptr;
        if (call) call();
        if (engine::GameObject* box = mgr->dialog.Get()) box->SetActive(false);
        DataMgr::paused = false;
    });
}

void MessageMgr::Dialog_No() {
    countdownRunning_ = false;
    countdown_.Stop();
    // Declining drops the action without running it.
    callback_ = nullptr;
    if (engine::GameObject* box = dialog.Get()) box->SetActive(false);
    DataMgr::paused = false;
}

void MessageMgr::OnFrame() {
    const engine::Clocks& clocks = OwnerEngine().Time();
    // A long frame can owe several ticks, and each is handled in turn; the flag is tested again
    // because HideToast may end the toast midway.
    for (int n = toastRunning_ ? toastTicker_.Due(clocks) : 0; n > 0 && toastRunning_; --n) {
        // With a wait of 10, a count of 12 and 3 ticks due, the first gives 9 and is skipped, the
        // second gives 10 and shrinks the toast.
        if (toastTicker_.Count() - n < toastWaitTicks_) continue;  // still showing at full size
        // The small margin lets a scale that lands a rounding error above 0.1 count as finished.
        if (scale_.Value() > 0.1 + 1e-9) {
            scale_.Step(-1);
            SetScale();
        } else {
            HideToast();
        }
    }
    for (int n = countdownRunning_ ? countdown_.Due(clocks) : 0; n > 0 && countdownRunning_; --n) {
        // The tick that reaches zero only updates the text; the following one answers yes, and
        // Dialog_Yes clears the flag that ends this loop.
        if (timer_.Above(0.0)) {
            timer_.Step(-1);
            if (engine::Text* text = timeText.Get()) {
                text->text = std::to_string(engine::numbers::RoundHalfEven(timer_.Value()));
            }
        } else {
            Dialog_Yes();
        }
    }
}

}  // namespace Classic
