#pragma once
// StarModeLink: the Star scene's answer to the character's StarLink: a death ends the match
// lost (StarMgr::Game_Over), health goes to StarCanvas's label, the endless bonuses and the
// first spawn come from StarMgr, and the player's bullets hurt the StarItem they struck. It
// sits beside StarMgr; every call does nothing when the manager or the canvas is gone.

#include "classic/StarLink.h"

namespace Classic {

class StarModeLink final : public engine::ComponentOf<StarModeLink, StarLink> {
public:
    void Game_Over(bool win) override;
    void Update_Health(float health, float healthMax) override;
    bool FirstSpawn(glm::vec3& position) const override;
    bool Endless() const override;
    float Add_PlayerSpeed() const override;
    float Add_WeaponDamage() const override;
    float Add_WeaponRate() const override;
    bool HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef attacker) override;
    void CreateAllies(engine::GameObject& holder, int count) override;
    engine::GameObject* UnitOf(engine::GameObject& struck) const override;
};

}  // namespace Classic
