#pragma once
// Ease curves for tweens: each maps progress t in 0..1 to an eased fraction, 0 at t = 0 and
// exactly 1 at t = 1 (Back and Elastic overshoot in between). Ease::Default is OutQuad.

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Default,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased fraction at progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace engine
