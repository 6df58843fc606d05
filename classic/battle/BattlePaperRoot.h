#pragma once
// BattlePaperRoot: the paper player's crushing contact, a trigger on the paper figure under the
// player. A collider tagged "Enemy" of a human fighter entering it while the Battle camera is in
// the far view (the dash) is hurt by kCrush with the player (the "Player"-tagged object the trigger
// rides on) as attacker.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class BattleCamera;

class BattlePaperRoot final : public engine::ComponentOf<BattlePaperRoot> {
public:
    static constexpr float kCrush = 100.0f;

    /// Empty: the scene's BattleCamera.
    engine::Ref<BattleCamera> camera;

    /// What a trigger entry runs; public for the crush's tests.
    void Crush(engine::GameObject& other);
    void OnTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace Classic
