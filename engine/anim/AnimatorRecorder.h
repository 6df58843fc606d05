#pragma once
// An AnimatorControl for game-rule tests: plays nothing and records every call game code makes
// (triggers, bools, floats, ints, cross-fades, jumps, speed, layer weights, controller swaps) in
// order. Getters answer the last value set. A test raises clip events through FireEvent, which
// calls the dispatch the owner installed, as a playing clip would.

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorControl.h"

namespace engine {

class AnimatorRecorder final : public AnimatorControl {
public:
    enum class CallKind : std::uint8_t {
        SetTrigger,
        ResetTrigger,
        SetBool,
        SetFloat,
        SetInteger,
        CrossFade,
        Play,
        SetSpeed,
        SetLayerWeight,
        SetController,
    };
    struct Call {
        CallKind kind;
        std::string name;    ///< parameter, state or controller name
        float value = 0.0f;  ///< bool as 0/1, float, int, speed or weight
        int layer = -1;
        float duration = 0.0f;  ///< cross-fades
    };

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(CallKind kind) const;
    /// Names of the triggers set, in order.
    std::vector<std::string> Triggers() const;
    int TriggerCount(std::string_view name) const;
    std::vector<Call> CrossFades() const { return CallsOf(CallKind::CrossFade); }
    void Clear() { calls_.clear(); }
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetEventDispatch(AnimEventDispatch dispatch) { dispatch_ = std::move(dispatch); }
    /// Raises an event as a clip would; false when no dispatch is installed.
    bool FireEvent(std::string_view function, std::optional<int> intArg = {});

    void SetTrigger(std::string_view name) override;
    void ResetTrigger(std::string_view name) override;
    void SetBool(std::string_view name, bool value) override;
    bool GetBool(std::string_view name) const override;
    void SetFloat(std::string_view name, float value) override;
    float GetFloat(std::string_view name) const override;
    void SetInteger(std::string_view name, int value) override;
    int GetInteger(std::string_view name) const override;
    void CrossFade(std::string_view state, float duration, int layer = -1) override;
    void Play(std::string_view state, int layer = -1) override;
    void SetSpeed(float speed) override;
    float Speed() const override { return speed_; }
    void SetLayerWeight(int layer, float weight) override;
    float LayerWeight(int layer) const override;
    void SetController(std::shared_ptr<const AnimatorController> controller) override;

private:
    std::vector<Call> calls_;
    std::map<std::string, float, std::less<>> values_;
    std::map<int, float> weights_;
    float speed_ = 1.0f;
    std::shared_ptr<const AnimatorController> controller_;
    AnimEventDispatch dispatch_;
};

}  // namespace engine
