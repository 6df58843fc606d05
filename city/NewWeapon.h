#pragma once
// NewWeapon: the base of every held item of the city (gravity tool, weapons, props) and of the
// boss's laser eye. An item is an object under the player's camera whose model is its children;
// Player shows one at a time (Show / Hide) and calls Attack while the fire button is held and
// the item is not in an attack. The base keeps the attack timer and the ammunition:
//  - Show: attacking = false, timer = atkTimer, the object is activated, so a freshly shown
//    item waits one atkTimer before it can attack;
//  - Attack: attacking = true, timer = atkTimer; an item that uses ammunition (ammoBase > 0)
//    and has exactly 0 left then hands the player its default weapon. Subclasses run their
//    effect and call BaseAttack (most of them last);
//  - every frame the timer runs down; once it is out, attacking clears, except for an emptied
//    item that uses ammunition (it stays "attacking", so the held button does not refire it).
// Notices it sends: UPDATE_AMMOINFO (int) after every shot of an item with ammunition.

#include <string>

#include "city/Weapons.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/BurstView.h"

namespace Tarnok {

class NewWeapon : public engine::Component {
public:
    /// Picture under content/ the HUD shows for the item.
    std::string icon;
    Weapons id = Weapons::Gravity;
    WeaponType type = WeaponType::Weapon;
    WeaponAtk atk = WeaponAtk::None;
    /// Unlimited ammunition: uses do not decrement ammo.
    bool cheat = false;
    float atkRange = 100.0f;
    float atkDamage = 50.0f;
    float atkTimer = 0.3f;
    int ammoBase = 0;
    int ammo = 0;
    bool attacking = false;
    float timer = 0.0f;
    /// Optional: plays the item's "Attack" (and the gravity tool's "Take" / "Put") triggers.
    engine::Ref<engine::AnimatorComponent> animator;

    bool CanAttack() const { return timer <= 0.0f; }
    bool UsesAmmo() const { return ammoBase > 0; }

    virtual void Show();
    virtual void Hide();
    virtual void Attack();
    virtual void Take() {}
    virtual void Put() {}
    void OnFrame() override { FrameStep(); }

protected:
    NewWeapon() = default;
    NewWeapon(const NewWeapon&) = default;

    /// The base attack step (see the header comment).
    void BaseAttack();
    /// The base frame step: the timer and the attacking flag.
    void FrameStep();
    void Trigger(const char* name);

    /// The shooters' attack (rifle, rocket launcher, hand blaster): with no ammunition the
    /// message "当前武器弹药不足"; else the sound, the muzzle burst, one round less (unless
    /// cheat), the sandbox fight, UPDATE_AMMOINFO and a pooled bullet from `shootPoint`; then
    /// the base step.
    void ShooterAttack(std::string_view sound, const engine::ObjectRef& bullet,
                       const engine::ObjectRef& shootPoint,
                       const engine::Ref<engine::BurstView>& shootParticle, bool animate);
    /// The bomb's and the explosive's attack: like the shooters, no ammunition means
    /// "当前武器弹药不足" and no throw; else a round less (unless cheat), UPDATE_AMMOINFO, `body`
    /// hidden for 0.2 s (real time) and a pooled `thrown` template launched from the item; then
    /// the base step.
    void ThrowPropAttack(const engine::ObjectRef& body, const engine::ObjectRef& thrown);
    /// Takes a bullet template from the pool at `at` (its rotation too) and initialises it.
    void FireBullet(const engine::ObjectRef& bullet, const engine::GameObject& at,
                    bool withRotation);
};

/// Base for concrete items: NewWeaponOf<WeaponAk> gives the copy for templates.
template <class T>
using NewWeaponOf = engine::ComponentOf<T, NewWeapon>;

}  // namespace Tarnok
