#pragma once
// PlayerActor: the classic character as free-roam play sees it. The screen, the vehicles, the
// pickups, the fail zone and the guide reach the character only through these calls; the Game
// scene puts the adapter over the classic character on the player's object, and rule tests put a
// recording stand-in there. Current() is the scene's one actor (the last made); every caller
// does nothing when there is none.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Classic {

class PlayerActor : public engine::Component {
public:
    static PlayerActor* Current() { return current.Get(); }

    /// Back to life by the free-roam rule (health full, at the spawn when fallen off the map).
    virtual void Revive() = 0;
    /// Weapon place 0 (gravity gun), 1 (main gun) or 2 (other weapon).
    virtual void SwitchWeapon(int place) = 0;
    /// The main gun becomes the weapon of id `id` (with the character's fallback).
    virtual void EquipMainWeapon(int id) = 0;
    virtual int MainWeaponId() const = 0;
    /// The other weapon becomes the one at weapon place `place` (7 syringe, 8 water, 9 flame).
    virtual void EquipOtherWeapon(int place) = 0;
    virtual void SetEnergy(float energy) = 0;
    virtual void SetPaperEnergy(float energy) = 0;
    virtual void Hurt(float damage) = 0;
    virtual int Health() const = 0;
    virtual int HealthMax() const = 0;
    virtual void SetHealth(int health) = 0;
    virtual bool Dead() const = 0;
    /// `count` allies of the Star scene at random spots round `holder` (the allies pickup).
    virtual void CallAllies(engine::GameObject& /*holder*/, int /*count*/) {}
    /// Refreshes the shown syringe kind on the weapon in hand.
    virtual void UpdateSyringeScreen() {}
    /// Hidden while driving a vehicle (its colliders switch off without leaving their zones).
    virtual void SetShown(bool shown) { Object().SetActive(shown); }
    virtual void PlaceAt(const glm::vec3& position, const glm::quat& rotation) {
        Object().SetPositionAndRotation(position, rotation);
    }
    /// A pooled copy of the death body at this pose.
    virtual void DropDeathBody(const glm::vec3& position, const glm::quat& rotation) = 0;
    /// Holds the look rig at (pitch, yaw) until released.
    virtual void HoldLook(float pitch, float yaw) = 0;
    virtual void ReleaseLook() = 0;

    void OnCreated() override { current = engine::Ref<PlayerActor>(this); }

protected:
    PlayerActor() = default;
    PlayerActor(const PlayerActor&) = default;

private:
    static inline engine::Ref<PlayerActor> current;
};

}  // namespace Classic
