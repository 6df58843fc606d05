#pragma once
// The live state machine of one animated object: plays an AnimatorController's layers against a
// PoseTarget (the object's named child nodes). The frame loop calls Update(dt, target); game
// code drives it through AnimatorControl. Clip events are collected during the update and handed
// to the owner's dispatch callback at its end, so a handler may safely set parameters,
// cross-fade or swap the controller.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorControl.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator final : public AnimatorControl {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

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

    const AnimatorController* Controller() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& ControllerAsset() const { return controller_; }
    void SetEventDispatch(AnimEventDispatch dispatch) { dispatch_ = std::move(dispatch); }

    /// Advances by `dt` seconds (times Speed()): clips, events, transitions and fades; then
    /// writes the blended pose onto the nodes the controller's clips animate. Nodes no clip has
    /// touched are left alone; a channel a clip once drove returns to its rest pose (as found
    /// when first driven) whenever no playing clip drives it.
    void Update(float dt, PoseTarget& target);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// Empty for an unknown layer.
    std::string_view CurrentState(int layer = 0) const;
    std::string_view NextState(int layer = 0) const;  ///< the state being faded into, if any
    bool IsInTransition(int layer = 0) const;
    /// Normalised time of the current state (passes + fraction for loops).
    float NormalizedTime(int layer = 0) const;

    /// Test hooks: raise an event as if a clip passed it; jump the layer's current state to its
    /// clip's end (finishing a fade first), raising the events left in the pass. Transitions on
    /// exit time then fire at the next Update.
    void FireEvent(std::string_view function, std::optional<int> intArg = {});
    void FinishClip(int layer = 0);

private:
    struct LayerRun {
        int current = -1;
        ClipCursor cursor;
        int next = -1;
        ClipCursor nextCursor;
        float fade = 0.0f;  // 0..1 through the cross-fade
        float fadeDuration = 0.0f;
        float weight = 1.0f;
        std::optional<float> carriedPrev;  // normalised time before a FinishClip jump
    };

    int ParamIndex(std::string_view name, AnimParamType type) const;
    const AnimState* State(int layer, int state) const;
    const AnimationClip* Clip(int layer, int state) const;
    int ResolveLayer(std::string_view state, int layer) const;
    void StartTransition(int layer, int to, float duration);
    bool ConditionsHold(const AnimTransition& t) const;
    void ConsumeTriggers(const AnimTransition& t);
    void CheckTransitions(int layer, float prevNormalized);
    const std::vector<int>& Binding(const AnimationClip* clip, const PoseTarget& target);
    void SampleState(int layer, int state, const ClipCursor& cursor, const PoseTarget& target,
                     PoseBuffer& out);
    void SampleBlend(const BlendTree& tree, const ClipCursor& cursor, const PoseTarget& target,
                     PoseBuffer& out);
    /// Weights of a blend tree's motions for the current parameters, into weights_.
    void TreeWeights(const BlendTree& tree);
    /// Clip seconds of the state's timing clip that `seconds` of layer time move it by.
    float StateStep(const AnimState& state, float seconds);
    void Own(int node, std::uint8_t channels, const PoseTarget& target);
    void Dispatch(const std::vector<const AnimEvent*>& events);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per controller parameter
    std::vector<LayerRun> layers_;
    float speed_ = 1.0f;
    AnimEventDispatch dispatch_;
    // The events this Update passed (in its controller's clips), and the buffer being sent.
    std::vector<const AnimEvent*> pending_;
    std::vector<const AnimEvent*> firing_;
    bool dispatching_ = false;
    mutable std::set<std::string, std::less<>> warned_;

    // Pose state of the target.
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings_;
    std::vector<NodePose> rest_;
    std::vector<std::uint8_t> owned_;
    PoseBuffer accum_, layerPose_, a_, b_, motion_;
    std::vector<float> weights_;
};

}  // namespace engine
