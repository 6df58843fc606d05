#pragma once
// A controller asset: parameters, and per layer the states (each playing a clip), the default
// state and the transitions between states with their conditions, exit times and cross-fade
// durations. Built once and shared, immutable, by every Animator that plays it; an Animator can
// switch to another controller at run time.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BlendTree.h"

namespace engine {

enum class AnimParamType : std::uint8_t { Trigger, Bool, Float, Int };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.0f;  ///< bools and triggers: non-zero is set; ints are rounded
};

enum class AnimConditionMode : std::uint8_t {
    If,       ///< bool is true / trigger is set (the trigger is consumed when the transition fires)
    IfNot,    ///< bool is false
    Greater,  ///< float or int > threshold
    Less,     ///< float or int < threshold
    Equals,   ///< int == threshold
    NotEqual,  ///< int != threshold
};

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    std::string from;  ///< source state; empty means from any state
    std::string to;
    std::vector<AnimCondition> conditions;  ///< all must hold
    /// Normalised time of the source state at which the transition may fire (checked once per
    /// loop for values below 1); without it the conditions alone decide.
    std::optional<float> exitTime;
    float duration = 0.25f;            ///< cross-fade length in seconds; 0 switches at once
    bool canTransitionToSelf = false;  ///< any-state transitions only
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< may be null: an empty state
    float speed = 1.0f;
    /// A blend of clips in place of `clip`: the state's time runs at the tree's weighted cycle
    /// length, its loop flag and its events are those of the tree's first motion.
    std::shared_ptr<const BlendTree> blend;
    /// Any-state transitions never leave a terminal state (a death); its own transitions,
    /// Play and CrossFade still do.
    bool terminal = false;
};

struct AnimLayer {
    std::string name;
    float defaultWeight = 1.0f;  ///< layer 0 always plays at full weight
    std::vector<AnimState> states;
    std::string defaultState;                 ///< the first state when empty
    std::vector<AnimTransition> transitions;  ///< checked in order, any-state ones first
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    AnimatorController& AddParameter(std::string name, AnimParamType type,
                                     float defaultValue = 0.0f);
    /// Returns the new layer's index.
    int AddLayer(std::string name, float defaultWeight = 1.0f);
    /// Adds a state to a layer (layer 0 is created on first use).
    AnimatorController& AddState(int layer, std::string name,
                                 std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    /// Adds a state whose motion is a blend tree (null: an empty state).
    AnimatorController& AddBlendState(int layer, std::string name,
                                      std::shared_ptr<const BlendTree> tree, float speed = 1.0f);
    AnimatorController& SetDefaultState(int layer, std::string name);
    /// Marks a state terminal (see AnimState::terminal); a warning for an unknown state.
    AnimatorController& SetTerminal(int layer, std::string_view name, bool terminal = true);
    AnimatorController& AddTransition(int layer, AnimTransition transition);

    const std::vector<AnimParam>& Parameters() const { return params_; }
    const std::vector<AnimLayer>& Layers() const { return layers_; }
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

private:
    AnimLayer& Layer(int layer);

    std::string name_;
    std::vector<AnimParam> params_;
    std::vector<AnimLayer> layers_;
};

}  // namespace engine
