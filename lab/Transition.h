#pragma once
// Transition: the full-screen fade between the lab's views (GameMgr's menu and restart). The mask
// is a picture whose opacity is faded on the real clock.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/UiImage.h"

namespace Vesko {

class Transition final : public engine::ComponentOf<Transition> {
public:
    static constexpr double kFade = 0.35;
    static constexpr double kPause = 0.2;

    engine::Ref<engine::UiImage> mask;

    /// Clear to opaque in 0.35 s, complete, 0.2 s, clear in 0.35 s, end, hidden.
    void Show(std::function<void()> call_Complete, std::function<void()> call_End);
    /// Opaque, start at once, 0.2 s, clear in 0.35 s, end, hidden.
    void Hide(std::function<void()> call_Start, std::function<void()> call_End);
    bool Running() const;

private:
    engine::Routine ShowRoutine(std::function<void()> complete, std::function<void()> end);
    engine::Routine HideRoutine(std::function<void()> end);
    engine::Routine Fade(float from, float to);
    void SetAlpha(float alpha);
    engine::RoutineHandle running_;
};

}  // namespace Vesko
