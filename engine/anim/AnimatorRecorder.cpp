/*
 * Logs each control call as a Call record in calls_, and keeps what the getters answer in separate
 * stores: values_ for parameters, weights_ for layers, plus speed_ and controller_. CallsOf,
 * Triggers and TriggerCount read only the log, so clearing it leaves the getters' answers as they
 * were. Names are not checked against a controller, and an event goes out only when FireEvent is
 * called with a dispatch installed.
 */
#include "engine/anim/AnimatorRecorder.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"

namespace engine {

std::vector<AnimatorRecorder::Call> AnimatorRecorder::CallsOf(CallKind kind) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const Call& c) { return c.kind == kind; });
    return out;
}

std::vector<std::string> AnimatorRecorder::Triggers() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        if (c.kind == CallKind::SetTrigger) out.push_back(c.name);
    }
    return out;
}

int AnimatorRecorder::TriggerCount(std::string_view name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [name](const Call& c) {
        return c.kind == CallKind::SetTrigger && c.name == name;
    }));
}

bool AnimatorRecorder::FireEvent(std::string_view function, std::optional<int> intArg) {
    if (!dispatch_) return false;
    // The event carries time 0, as no clip is playing to give it one, and the dispatch is called
    // from inside this call.
    dispatch_(AnimEvent{0.0f, std::string(function), intArg});
    return true;
}

void AnimatorRecorder::SetTrigger(std::string_view name) {
    // Logged with a fixed value of 1; values_ is not touched, so GetBool does not report a trigger
    // as set.
    calls_.push_back({CallKind::SetTrigger, std::string(name), 1.0f});
}
void AnimatorRecorder::ResetTrigger(std::string_view name) {
    calls_.push_back({CallKind::ResetTrigger, std::string(name), 0.0f});
}
void AnimatorRecorder::SetBool(std::string_view name, bool value) {
    calls_.push_back({CallKind::SetBool, std::string(name), value ? 1.0f : 0.0f});
    // Bools, floats and ints share this map by name, so a getter of another type sees the same
    // number: after SetInteger("Combo", 3), GetFloat gives 3 and GetBool true.
    values_[std::string(name)] = value ? 1.0f : 0.0f;
}
bool AnimatorRecorder::GetBool(std::string_view name) const {
    const auto it = values_.find(name);
    return it != values_.end() && it->second != 0.0f;
}
void AnimatorRecorder::SetFloat(std::string_view name, float value) {
    calls_.push_back({CallKind::SetFloat, std::string(name), value});
    values_[std::string(name)] = value;
}
float AnimatorRecorder::GetFloat(std::string_view name) const {
    const auto it = values_.find(name);
    return it != values_.end() ? it->second : 0.0f;
}
void AnimatorRecorder::SetInteger(std::string_view name, int value) {
    calls_.push_back({CallKind::SetInteger, std::string(name), static_cast<float>(value)});
    values_[std::string(name)] = static_cast<float>(value);
}
int AnimatorRecorder::GetInteger(std::string_view name) const {
    const auto it = values_.find(name);
    // Truncates towards zero: 2.7 stored by SetFloat reads back as 2. A name that was not set
    // gives 0.
    return it != values_.end() ? static_cast<int>(it->second) : 0;
}
void AnimatorRecorder::CrossFade(std::string_view state, float duration, int layer) {
    calls_.push_back({CallKind::CrossFade, std::string(state), 0.0f, layer, duration});
}
void AnimatorRecorder::Play(std::string_view state, int layer) {
    calls_.push_back({CallKind::Play, std::string(state), 0.0f, layer});
}
void AnimatorRecorder::SetSpeed(float speed) {
    // Clamped before logging, so SetSpeed(-1) is recorded as 0 and Speed() agrees with the log.
    speed_ = std::max(0.0f, speed);
    calls_.push_back({CallKind::SetSpeed, {}, speed_});
}
void AnimatorRecorder::SetLayerWeight(int layer, float weight) {
    weights_[layer] = weight;
    calls_.push_back({CallKind::SetLayerWeight, {}, weight, layer});
}
float AnimatorRecorder::LayerWeight(int layer) const {
    // A layer whose weight was not set answers 1, whatever default weight the controller gives it.
    const auto it = weights_.find(layer);
    return it != weights_.end() ? it->second : 1.0f;
}
void AnimatorRecorder::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The name has to be read before the move below empties the pointer; a null controller is
    // logged with an empty name.
    calls_.push_back({CallKind::SetController, controller ? controller->Name() : std::string()});
    controller_ = std::move(controller);
}

}  // namespace engine
