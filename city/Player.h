#pragma once
// Player: the city match's body, its health, the held items (weapons, props, the gravity tool),
// the throwables and the jet fuel. One per match scene (Instance() is the live one); the HUD's
// controls, the items and the match flow call it, mostly through the static accessors.
//
// Notices it sends (payload types):
//   UPDATE_WEAPONINFO (NewWeapon*: the item just put in hand), UPDATE_HEALTHINFO (int),
//   UPDATE_TNTEXPLOSION (bool: show the detonator), SANDBOX_TNTEXPLOSION (none),
//   GAME_MESSAGE (std::string: "当前武器弹药不足", "载具异常，无法进入", "载具异常，无法离开").
// It listens to GAME_RESET (Reset) and UPDATE_GETVEHICLE (GetVehicle) from Init on.
//
// Driving: InVehicle enters the vehicle in reach, swaps the player panel for the car screen and
// rides along inactive, as a child of the vehicle; OutVehicle undoes it beside the car. While
// driving, the withdrawal of the vehicle (its entry zone switches off under the player) is not
// taken as "no vehicle", so getting out always finds the car.
//
// Rules kept here: SetWeapon plays the switch sound, hides every other item, refills a Shoot
// weapon and sends the weapon notice; SwitchWeapon(type) goes back to the last item of a group
// without refill or notice (the first prop when none was held yet). While the fire button is
// held (Attacking) the item in hand attacks again whenever it is out of its attack and its
// timer ran out. Death (the health's death action) tilts the body over and ends the match
// through `gameOver`; Revive tilts it back.

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "city/Weapons.h"
#include "engine/core/Component.h"
#include "engine/core/Ticker.h"

namespace Tarnok {

class HealthItem;
class PlayerController;
class FollowTailItem;
class NewWeapon;
class Throw;
class PortalItem;
class Vehicle;

class Player final : public engine::ComponentOf<Player> {
public:
    /// The live player of the scene, or null.
    static Player* Instance() { return instance.Get(); }

    int health = 100;
    engine::Ref<HealthItem> healthItem;
    engine::Ref<PlayerController> controller;
    engine::Ref<FollowTailItem> tailItem;
    bool death = false;
    /// The fire button is held.
    bool attacking = false;
    Weapons defaultWeapon = Weapons::Hammer;
    engine::Ref<NewWeapon> gravityItem;
    engine::Ref<NewWeapon> weaponItem;
    engine::Ref<NewWeapon> propItme;
    engine::Ref<NewWeapon> currWeapon;
    /// A throwable template (its Throw component) used by Throw().
    engine::Ref<Tarnok::Throw> currThrown;
    std::vector<engine::Ref<NewWeapon>> weapons;
    std::vector<engine::Ref<NewWeapon>> props;
    std::vector<engine::Ref<Tarnok::Throw>> throws;
    /// Jet fuel, in exact steps of 0.1 (see Energy()).
    engine::StepCounter energy{10.0, 0.1};
    /// The vehicle in reach or being driven.
    engine::Ref<Vehicle> currVehicle;
    /// The player's HUD controls, hidden while driving (the car screen has its own).
    engine::ObjectRef controls;
    /// How far to the driver's side of the car OutVehicle sets the body down, metres.
    float outSide = 2.2f;
    /// Ends the match (the match flow's Game_Over); the scene wires it.
    std::function<void()> gameOver;

    // --- static properties (on Instance; neutral values without one) -------------------------
    /// Jet fuel, counted in exact steps of 0.1.
    static float Energy();
    static void SetEnergy(float value);
    /// One step of fuel less (EnergyItem's jet tick).
    static void BurnEnergy();
    static bool Attacking();
    static void SetAttacking(bool value);
    static bool IsActive();
    static glm::vec3 Forward();
    static glm::vec3 Position();
    static glm::quat Rotation();
    /// The camera's forward direction.
    static glm::vec3 LookDir();
    static glm::vec3 ThrowPos();
    static glm::quat HammerRot();
    /// The item in hand has this id.
    static bool CheckWeapon(Weapons id);
    static Weapons DefaultWeapon();
    /// SetWeapon(GetWeapon(id)) on the instance.
    static void SetWeaponById(Weapons id);

    // --- match ------------------------------------------------------------------------------
    void Init();
    void Reset();
    /// The health's hurt action: UPDATE_HEALTHINFO with the health as an integer.
    void Hurt();
    void Death();
    /// Only while dead; `action` runs once the body stands again.
    void Revive(std::function<void()> action);

    // --- items -------------------------------------------------------------------------------
    NewWeapon* GetWeapon(Weapons id) const;
    void SetWeapon(Weapons id) { SetWeapon(GetWeapon(id)); }
    void SetWeapon(NewWeapon* weapon);
    void SwitchWeapon(WeaponType type);
    /// "当前武器弹药不足" when the item in hand uses ammunition and has none.
    void CheckWeapon();
    /// "当前武器弹药不足" when the item in hand is out of its timer but still attacking.
    void AttackEvent();
    void SetThrown(Throws id);
    void Throw();
    void Ignite();
    void Jump();
    void Jetted(bool state);
    /// Moves the body to the portal (controller off, move, on again).
    void Portal(const PortalItem& item);
    void TakeObj();
    void PutObj();

    // --- vehicle -----------------------------------------------------------------------------
    /// UPDATE_GETVEHICLE: the vehicle in reach (null: none).
    void GetVehicle(Vehicle* vehicle);
    void InVehicle();
    void OutVehicle();

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::GameObject* Camera() const;
    void TiltTo(float roll, std::function<void()> done);

    static inline engine::Ref<Player> instance;
    bool registered_ = false;
};

}  // namespace Tarnok
