#pragma once
// BattleLink: what the classic character, its weapons and the shared bullets ask of the Battle
// scene (BattleMgr, BattleCanvas, the Battle camera, its fighters). The Battle mode implements
// it; every call has a default. The player's team is DataMgr::BattleTeamIndex.

#include <glm/vec3.hpp>
#include <string>

#include "classic/ModeLink.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace Classic {

class BattleLink : public ModeLink<BattleLink> {
public:
    /// Credits `attacker` with the player's death.
    virtual void Add_Score(engine::ObjectRef /*attacker*/) {}
    virtual void Game_Over(bool /*win*/) {}
    virtual int WeaponAmmo() const { return 0; }
    virtual void SetWeaponAmmo(int /*ammo*/) {}
    /// The Battle message line ("子弹不足").
    virtual void ShowMessage(const std::string& /*text*/) {}
    /// The Battle weapon icon (a picture path).
    virtual void SetWeaponIcon(const std::string& /*icon*/) {}
    /// The damage overlay (obj_Damage) at death.
    virtual void ShowDamage() {}
    /// The paper team's jump button, shown while Energy is above 0.
    virtual void ShowJumpButton(bool /*shown*/) {}
    /// The paper team's energy gauge, 0..1.
    virtual void SetEnergyFill(float /*fill*/) {}
    /// The Battle camera told about the paper dash: 1 dashing, 0 not.
    virtual void CameraState(int /*state*/) {}
    /// The second map's spawn_Player0; false on a map without one.
    virtual bool SecondMapSpawn(glm::vec3& /*position*/) const { return false; }
    /// A random free point of team `team`'s area.
    virtual glm::vec3 Get_TeamRandomPos(int /*team*/) const { return glm::vec3(0.0f); }
    /// The team of the fighter (BattleItem) on `object` or its parent; -1 when it is none.
    virtual int FighterTeam(const engine::GameObject& /*object*/) const { return -1; }
    /// Hurts the fighter on `struck`; false when it has none.
    virtual bool HurtFighter(engine::GameObject& /*struck*/, float /*damage*/,
                             engine::ObjectRef /*attacker*/) {
        return false;
    }
    /// The object holding the BattleItem that `struck` belongs to (a blast hurts each once, however
    /// many colliders it has); `struck` itself by default.
    virtual engine::GameObject* UnitOf(engine::GameObject& struck) const { return &struck; }
};

}  // namespace Classic
