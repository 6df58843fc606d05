#pragma once
// StarLink: what the classic character, its weapons and the shared bullets ask of the Star scene
// (StarMgr, StarCanvas, its units). The Star mode implements it; every call has a default.

#include <glm/vec3.hpp>

#include "classic/ModeLink.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace Classic {

class StarLink : public ModeLink<StarLink> {
public:
    virtual void Game_Over(bool /*win*/) {}
    /// StarCanvas's health display.
    virtual void Update_Health(float /*health*/, float /*healthMax*/) {}
    /// `count` allies at random spots round `holder` (the allies pickup, StarMgr.CreateAllies).
    virtual void CreateAllies(engine::GameObject& /*holder*/, int /*count*/) {}
    /// The first of the scene's spawns; false when there is none.
    virtual bool FirstSpawn(glm::vec3& /*position*/) const { return false; }
    /// The endless variant: weapon 0 at start and the buffs below apply.
    virtual bool Endless() const { return false; }
    virtual float Add_PlayerSpeed() const { return 0.0f; }
    virtual float Add_WeaponDamage() const { return 0.0f; }
    virtual float Add_WeaponRate() const { return 0.0f; }
    /// Hurts the StarItem on `struck` (a collider's object: the item may sit on it or a parent);
    /// false when it has none.
    virtual bool HurtItem(engine::GameObject& /*struck*/, float /*damage*/,
                          engine::ObjectRef /*attacker*/) {
        return false;
    }
    /// The object holding the StarItem that `struck` belongs to (a blast hurts each once, however
    /// many colliders it has); `struck` itself by default.
    virtual engine::GameObject* UnitOf(engine::GameObject& struck) const { return &struck; }
};

}  // namespace Classic
