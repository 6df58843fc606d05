/*
 * Fades a full-screen mask in and out and runs the caller's callbacks at fixed points of the fade.
 * Show and Hide prepare the mask at once and then start a routine built from Fade and a pause.
 * Both use the one handle running_, so a new transition replaces the one in progress.
 */
#include "lab/Transition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "lab/LabCalls.h"

namespace Vesko {

bool Transition::Running() const {
    return OwnerEngine().Routines().IsRunning(running_);
}

void Transition::SetAlpha(float alpha) {
    if (engine::UiImage* image = mask.Get()) image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

engine::Routine Transition::Fade(float from, float to) {
    engine::Engine& e = OwnerEngine();
    const double start = e.Time().RealTime();
    SetAlpha(from);
    for (;;) {
        co_await engine::NextFrame{};
        // Progress comes from elapsed time, not from a frame count: 0.14 s of 0.35 s gives t =
        // 0.4, so a fade from 1 to 0 stands at 0.6. The cap at 1 makes a long frame land on the
        // end value.
        const double t = std::min(1.0, (e.Time().RealTime() - start) / kFade);
        SetAlpha(from + (to - from) * static_cast<float>(t));
        if (t >= 1.0) break;
    }
}

void Transition::Show(std::function<void()> call_Complete, std::function<void()> call_End) {
    // Two fades running together would both write the mask's alpha.
    if (Running()) OwnerEngine().Routines().Stop(running_);
    if (engine::UiImage* image = mask.Get()) image->Object().SetActive(true);
    SetAlpha(0.0f);
    running_ = StartRoutine(ShowRoutine(std::move(call_Complete), std::move(call_End)));
}

void Transition::Hide(std::function<void()> call_Start, std::function<void()> call_End) {
    if (Running()) OwnerEngine().Routines().Stop(running_);
    if (engine::UiImage* image = mask.Get()) image->Object().SetActive(true);
    SetAlpha(1.0f);
    if (call_Start) call_Start();
    running_ = StartRoutine(HideRoutine(std::move(call_End)));
}

engine::Routine Transition::ShowRoutine(std::function<void()> complete, std::function<void()> end) {
    co_await Fade(0.0f, 1.0f);
    // The mask is opaque here, so a view switched in this callback changes unseen.
    if (complete) complete();
    co_await engine::WaitRealSeconds{kPause};
    co_await Fade(1.0f, 0.0f);
    if (end) end();
    if (engine::UiImage* image = mask.Get()) image->Object().SetActive(false);
}

engine::Routine Transition::HideRoutine(std::function<void()> end) {
    co_await engine::WaitRealSeconds{kPause};
    co_await Fade(1.0f, 0.0f);
    if (end) end();
    if (engine::UiImage* image = mask.Get()) image->Object().SetActive(false);
}

}  // namespace Vesko
