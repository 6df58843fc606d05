#pragma once
// The lab's running effects, each a particle burst played again and again while its object is
// active: the green gas of the gas test, the red haze of the force test, the aura of a fusion
// and the flicker over the console. Hiding the object stops the effect (nothing is simulated
// or drawn while it is inactive); showing it starts again at once.

#include <string>

#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Vesko::scene {

/// Replays the BurstView on its object every `interval` seconds of game time while active.
class LabEmitter final : public engine::ComponentOf<LabEmitter> {
public:
    float interval = 0.25f;

    void OnEnabled() override { elapsed_ = interval; }
    void OnFrame() override;

private:
    float elapsed_ = 0.0f;
};

enum class LabEffect { Gas, Haze, Aura, Flicker };

/// An inactive effect object named `name` under `parent`, its bursts rising from its origin.
engine::GameObject* MakeEffect(engine::Engine& e, const std::string& name,
                               engine::GameObject* parent, LabEffect effect);

}  // namespace Vesko::scene
