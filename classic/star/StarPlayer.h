#pragma once
// StarPlayer: what the Star arena asks of the player character, and nothing more: where it
// stands and faces, its health, death and revive, firing, jet-pack energy and its main gun. The
// scene hands StarMgr one that forwards to the classic character; rule tests hand it a fake.
// Every call on a player whose character is gone does nothing and answers a neutral value.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

namespace Classic {

class StarPlayer {
public:
    virtual ~StarPlayer() = default;

    /// The character's object (tagged "Player"); null when it is gone.
    virtual engine::GameObject* Object() const = 0;
    virtual glm::vec3 Position() const = 0;
    virtual glm::quat Rotation() const = 0;
    /// Moves it with its movement collider switched off for the move and on again.
    virtual void PlaceAt(glm::vec3 position, glm::quat rotation) = 0;

    virtual float Health() const = 0;
    virtual void SetHealth(float health) = 0;
    virtual float HealthMax() const = 0;
    virtual void SetHealthMax(float healthMax) = 0;
    virtual bool Dead() const = 0;
    /// Takes `damage` from no attacker (may kill it).
    virtual void Hurt(float damage) = 0;
    virtual void Revive(bool reward) = 0;

    /// false: stops firing.
    virtual void ShootState(bool state) = 0;
    /// Jet-pack fuel, 0..10.
    virtual float Energy() const = 0;
    virtual void SetEnergy(float energy) = 0;
    /// Makes weapon `id` the main gun and switches to it.
    virtual void EquipMainWeapon(int id) = 0;
    /// The id of the gun in hand.
    virtual int CurrentWeaponId() const = 0;
};

}  // namespace Classic
