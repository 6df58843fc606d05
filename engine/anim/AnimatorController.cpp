/*
 * Builds the data of a controller asset: a parameter list, and layers that own their states,
 * default state name and transitions. The builder calls return the controller so that they chain,
 * while AddLayer returns an index. Adding states, transitions or a default state goes through
 * Layer(), which creates missing layers, so a layer need not be added first. Lookups scan in order
 * and answer -1 for an unknown name. States are referred to by name, and nothing here checks that
 * the names in a transition or a default state exist.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimParamType type,
                                                     float defaultValue) {
    const int existing = FindParameter(name);
    // Redefining a parameter overwrites it in its slot, so an index found earlier still points to
    // it.
    if (existing >= 0) {
        params_[static_cast<std::size_t>(existing)] = {std::move(name), type, defaultValue};
    } else {
        params_.push_back({std::move(name), type, defaultValue});
    }
    return *this;
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
    layers_.push_back({std::move(name), defaultWeight, {}, {}, {}});
    return static_cast<int>(layers_.size()) - 1;
}

AnimLayer& AnimatorController::Layer(int layer) {
    // A negative index means layer 0, and gaps below the index are filled too: index 2 on an empty
    // controller adds "Layer 0", "Layer 1" and "Layer 2" at weight 1. The returned reference holds
    // only until another layer is added, as the vector may then reallocate.
    const std::size_t index = static_cast<std::size_t>(std::max(0, layer));
    while (layers_.size() <= index) {
        layers_.push_back({"Layer " + std::to_string(layers_.size()), 1.0f, {}, {}, {}});
    }
    return layers_[index];
}

AnimatorController& AnimatorController::AddState(int layer, std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    Layer(layer).states.push_back({std::move(name), std::move(clip), speed, nullptr});
    return *this;
}

AnimatorController& AnimatorController::AddBlendState(int layer, std::string name,
                                                      std::shared_ptr<const BlendTree> tree,
                                                      float speed) {
    Layer(layer).states.push_back({std::move(name), nullptr, speed, std::move(tree)});
    return *this;
}

AnimatorController& AnimatorController::SetTerminal(int layer, std::string_view name,
                                                    bool terminal) {
    // FindState also rejects a layer out of range, so once a state is found the layer index is
    // valid; unlike the adding calls, this one creates no layer.
    const int state = FindState(layer, name);
    if (state < 0) {
        Log::Warning("AnimatorController: no state " + std::string(name) + " to mark terminal");
        return *this;
    }
    layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].terminal =
        terminal;
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(int layer, std::string name) {
    Layer(layer).defaultState = std::move(name);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(int layer, AnimTransition transition) {
    AnimLayer& l = Layer(layer);
    // Any-state transitions are checked before the others, each group in the order added.
    if (transition.from.empty()) {
        // With no own transitions yet, find_if gives end() and the insert is a plain append.
        const auto firstOwn = std::find_if(l.transitions.begin(), l.transitions.end(),
                                           [](const AnimTransition& t) { return !t.from.empty(); });
        l.transitions.insert(firstOwn, std::move(transition));
    } else {
        l.transitions.push_back(std::move(transition));
    }
    return *this;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    // If two states share a name, the first one added is found.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
