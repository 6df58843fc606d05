#pragma once
// CheatTool: the developer panel, made only when the app runs with its debug switch
// (BRICKFALL_CHEATS=1 in the environment, or Install in a test) and kept across scenes. It offers
// weapon and position jumps, reload, data clearing and three switches the classic rules read:
// speed (ships at 100/200, the character at 20), damage (9999 a hit) and an endless jetpack.
// Without the panel every switch reads off.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace Classic {

class CheatTool final : public engine::ComponentOf<CheatTool> {
public:
    bool speed = false;
    bool damage = false;
    bool jetpack = false;

    /// The switches, each also set on the rule it changes (the character's speed, the weapons'
    /// damage, the jet pack's fuel).
    void SetSpeed(bool on);
    void SetDamage(bool on);
    void SetJetpack(bool on);

    /// The panel of the running app; null when the debug switch is off.
    static CheatTool* Instance() { return instance.Get(); }
    /// Makes the panel (kept across scenes) when `BRICKFALL_CHEATS` is "1"; returns it or null.
    static CheatTool* InstallFromEnvironment(engine::Engine& engine);
    /// Makes the panel whatever the environment says: a "Cheat" button at the top of the screen
    /// opening the switches "CheatSpeed", "CheatDamage", "CheatJetpack" and the buttons
    /// "CheatWeapon" (the next gun), "CheatJump" (20 m ahead), "CheatReload", "CheatClear".
    static CheatTool* Install(engine::Engine& engine);

    static bool Speed() { return Instance() != nullptr && Instance()->speed; }
    static bool Damage() { return Instance() != nullptr && Instance()->damage; }
    static bool Jetpack() { return Instance() != nullptr && Instance()->jetpack; }

    /// Reloads the current scene through Loading.
    void Reload();
    /// Deletes every stored value (progress, settings, unlocks).
    void ClearData();
    /// Puts the character at `position`.
    void JumpTo(const glm::vec3& position);
    /// Makes weapon id `id` the main gun in hand.
    void GiveWeapon(int id);

    void OnCreated() override;

private:
    int nextWeapon_ = 1;
    static inline engine::Ref<CheatTool> instance;
};

}  // namespace Classic
