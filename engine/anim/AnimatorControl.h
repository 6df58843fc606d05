#pragma once
// What game code asks of an animator: parameters (triggers, bools, floats, ints), cross-fades and
// jumps to states, playback speed, layer weights and the controller asset. Animator plays it for
// real; AnimatorRecorder records it for rule tests. Unknown names log a warning and are ignored.

#include <memory>
#include <string_view>

namespace engine {

class AnimatorController;

class AnimatorControl {
public:
    virtual ~AnimatorControl() = default;

    /// A trigger stays set until a transition that tests it fires (which consumes it) or it is
    /// reset.
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual bool GetBool(std::string_view name) const = 0;
    virtual void SetFloat(std::string_view name, float value) = 0;
    virtual float GetFloat(std::string_view name) const = 0;
    virtual void SetInteger(std::string_view name, int value) = 0;
    virtual int GetInteger(std::string_view name) const = 0;

    /// Blends from the layer's current pose into `state` (started from its beginning, also when
    /// it is the current state) over `duration` seconds. Layer -1: the first layer that has it.
    virtual void CrossFade(std::string_view state, float duration, int layer = -1) = 0;
    /// Switches the layer to `state` at once, from its beginning.
    virtual void Play(std::string_view state, int layer = -1) = 0;

    /// Scales the passing of time for every layer; 0 pauses clips, fades, events and
    /// transitions. Negative values are treated as 0.
    virtual void SetSpeed(float speed) = 0;
    virtual float Speed() const = 0;
    /// Weight of a layer above the first (the first always plays at full weight).
    virtual void SetLayerWeight(int layer, float weight) = 0;
    virtual float LayerWeight(int layer) const = 0;

    /// Swaps the controller asset: every layer restarts in its default state; parameters with
    /// the same name and type keep their values. Null stops animating.
    virtual void SetController(std::shared_ptr<const AnimatorController> controller) = 0;
};

}  // namespace engine
