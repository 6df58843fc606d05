#pragma once
// MessageMgr: the classic toast and the advert-offer dialog of one scene, reached through
// Instance() (the current scene's). The hub, the modes' pickups and screens call it.
//
// Toast: Show(str, duration) replaces any running toast at once: the text, full size, shown;
// after `duration` real seconds it shrinks by 0.1 on every axis each 0.01 s while its x scale is
// above 0.1, then hides. Timing runs on a real-clock ticker, so it holds at any frame rate.
//
// Dialog: ShowDialog(icon, title, call) pauses the match (DataMgr::paused), shows icon `icon`
// only, the title and a countdown from 3 in 0.1 s steps (the digit rounded half to even); one
// 0.1 s tick after the countdown reaches 0 (3.1 s) it accepts by itself. Yes asks the host for a
// rewarded advert; the grant runs `call`, hides the dialog and unpauses; a refusal leaves it
// open and paused. No hides it and unpauses; `call` never runs.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class Text;
}

namespace Classic {

class MessageMgr final : public engine::ComponentOf<MessageMgr> {
public:
    static constexpr double kScaleTick = 0.01;
    static constexpr double kCountdownTick = 0.1;

    engine::ObjectRef content;
    engine::Ref<engine::Text> message;
    std::vector<engine::ObjectRef> icons;
    engine::ObjectRef dialog;
    engine::Ref<engine::Text> dialogTitle;
    engine::Ref<engine::Text> timeText;
    double waitSecond = 2.0;
    double wait0Second = 0.1;

    static MessageMgr* Instance() { return instance.Get(); }

    void Show(const std::string& str, double duration);
    void ShowDialog(int icon, const std::string& title, std::function<void()> call);
    void Dialog_Yes();
    void Dialog_No();

    /// The toast's text while it is shown, else empty.
    std::string ToastText() const;
    bool DialogOpen() const;
    float Scale() const { return static_cast<float>(scale_.Value()); }
    double Timer() const { return timer_.Value(); }

    void OnCreated() override;
    void OnFrame() override;

private:
    void SetScale();
    void HideToast();

    engine::Ticker toastTicker_;
    std::int64_t toastWaitTicks_ = 0;
    engine::StepCounter scale_{1.0, 0.1};
    bool toastRunning_ = false;

    engine::Ticker countdown_;
    engine::StepCounter timer_{3.0, 0.1};
    bool countdownRunning_ = false;
    std::function<void()> callback_;

    static inline engine::Ref<MessageMgr> instance;
};

}  // namespace Classic
