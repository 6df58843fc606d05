#pragma once
// The lab's monsters on the monster body of the figure kit: one part set per DNA kind
// (content/lab/monster_<stem>_*.vox), a base monster wears one kind from head to toe with its
// signature slot part, a fused monster takes head, arms and slot part from its first kind and
// torso, legs and slot part from its second. Every monster is a Figure of its own with the lab
// controller (bools "Idle", "Death"; triggers "Twitch", "Twitch2", "Cough", "Cough2", "Cough3"),
// built inactive under the stage holder; the stage rules show one at a time.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AnimatorComponent;
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class FigureModels;
}

namespace Vesko::scene {

/// The part-set stems by kind value 0..7, as the model generator names them.
const std::vector<std::string>& MonsterStems();

/// The lab monsters' controller: idle, death while "Death" is set, and the test reactions.
std::shared_ptr<const engine::AnimatorController> MakeLabMonsterController();

struct BuiltMonster {
    engine::ObjectRef object;
    engine::Ref<engine::AnimatorComponent> animator;
};

/// A base monster of one kind; `scale` sets it apart in size.
BuiltMonster BuildBaseMonster(engine::Engine& e, game::FigureModels& models,
                              const std::shared_ptr<const engine::AnimatorController>& controller,
                              int kind, const std::string& name, float scale,
                              engine::GameObject* parent);
/// A fused monster of two different kinds.
BuiltMonster BuildFusedMonster(engine::Engine& e, game::FigureModels& models,
                               const std::shared_ptr<const engine::AnimatorController>& controller,
                               int kind1, int kind2, const std::string& name,
                               engine::GameObject* parent);

}  // namespace Vesko::scene
