#pragma once
// UiTweens: tweens of a UI rectangle, for message bars sliding in, ranking rows growing and
// countdown numbers popping: its layout position and size (canvas units), its object's scale
// and the alpha of every graphic in its subtree. They are ordinary tweens of the engine's tween
// system (ease, delay, clock, callbacks, Kill) bound to the rectangle's object, so they die
// silently with it.
//
//   engine::TweenRectScale(tweens, *rect, {1.2f, 1.2f}, 0.15).SetEase(engine::Ease::OutBack);
//   engine::TweenRectAlpha(tweens, *rect, 0.0f, 0.3).OnComplete([&] { bar->SetActive(false); });

#include <glm/vec2.hpp>

#include "engine/tween/Tweens.h"

namespace engine {

class UiRect;

/// Moves `position` (the pivot's offset from its anchor) to `end`.
Tween TweenRectPosition(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration);
/// Grows or shrinks `size` to `end`.
Tween TweenRectSize(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration);
/// Scales the rectangle's object (x, y; z stays) about its pivot to `end`.
Tween TweenRectScale(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration);
/// Fades every graphic on the rectangle's object and below it to alpha `end`, each from its own
/// alpha at the start (the tint of every channel but alpha stays).
Tween TweenRectAlpha(Tweens& tweens, UiRect& rect, float end, double duration);

}  // namespace engine
