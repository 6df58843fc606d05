#pragma once
// Weapon: one weapon object of the classic character (a gun, the gravity gun, the syringe, the
// water gun, the flamethrower). The character calls Shoot while fire is held and CanShoot is
// set, ShootState for the sprays and the flame, Gravy for the gravity gun's drag. Shots reach
// the sandbox (SandboxMgr) and the modes through their links; bullets and fire come from the
// shell's pool.
//
// Contracts:
//  - Shoot clears CanShoot for Interval() seconds (while shootInterval > 0).
//  - Damage(): 9999 with CheatDamage; defaultDamage * (1 + Add_WeaponDamage) in Star's endless
//    variant; else rewardDamage when Reward, else defaultDamage.
//  - Interval(): shootInterval * (1 - Add_WeaponRate) in Star's endless variant, else
//    shootInterval.
//  - The syringe display shows colors[DataMgr::SyringeType] (0..255 values, unchanged).
//  - Gravy(true) is refused while the sandbox fights; with nothing to drag it toasts, acts as
//    Gravy(false) and fires the look pad's gravyUpEvent.

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AnimatorController;
class AudioPlayerComponent;
class LineView;
}  // namespace engine

namespace Classic {

class Character;

class Weapon final : public engine::ComponentOf<Weapon> {
public:
    /// The reload gun's id (and in Star also kStarReloadId); CanShoot returns kReloadDelay after
    /// the reload clip ends for kReloadId.
    static constexpr int kReloadId = 5;
    static constexpr int kStarReloadId = 12;
    static constexpr double kReloadDelay = 0.75;
    static constexpr double kFlashTime = 0.1;
    static constexpr float kFireFade = 0.05f;
    static constexpr float kSyringeRange = 100.0f;

    int id = 0;
    WEAPON_TYPE type = WEAPON_TYPE::MAIN;
    /// Shows "∞" as the ammunition.
    bool cheat = true;
    int amount = 10;
    double shootInterval = 1.0;
    float bulletSpeed = 100.0f;
    float maxDistance = 100.0f;
    int defaultDamage = 10;
    int rewardDamage = 20;

    /// Picture path of its icon.
    std::string icon;
    /// The projectile template (a Bullet or FireBullet).
    engine::ObjectRef bullet;
    engine::ObjectRef muzzle;
    engine::ObjectRef flash;
    engine::ObjectRef magazine;
    engine::Ref<engine::AudioPlayerComponent> reloadAudio;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    /// The character's animation set for this weapon.
    std::shared_ptr<const engine::AnimatorController> controller;
    /// The line to a dragged unit.
    engine::Ref<engine::LineView> laser;
    /// The syringe's display (its MeshView is tinted).
    engine::ObjectRef screen;
    engine::ObjectRef water1;
    engine::ObjectRef water2;
    engine::ObjectRef flamethrower;
    engine::Ref<Character> owner;

    bool Reward = false;
    bool CanShoot = true;
    bool gravying = false;
    double currentTime = 0.0;

    /// The syringe display colour per DataMgr::SyringeType, red, green, blue, alpha on 0..255.
    static constexpr std::array<std::array<int, 4>, 6> colors{{{255, 255, 0, 255},
                                                               {0, 195, 255, 255},
                                                               {150, 0, 255, 255},
                                                               {0, 255, 0, 255},
                                                               {255, 0, 190, 255},
                                                               {255, 0, 0, 255}}};

    /// The developer switch "cheat damage" (9999 a shot).
    static inline bool CheatDamage = false;

    /// `att` is the shooter; the weapon's own object when empty.
    void Shoot(engine::ObjectRef att = {});
    void ShootState(bool state);
    void Gravy(bool state);
    float Damage() const;
    double Interval() const;
    void UpdateScreen();
    void SetActiveMagazine(bool active);
    /// The colour the syringe display last got (0..255), zero before any.
    glm::ivec4 ScreenColor() const { return screenColor_; }
    /// The reload gun of this mode: id 5, or 12 in Star.
    bool IsReloadGun() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void ShootGravy();
    void ShootMain(engine::ObjectRef att);
    void ShootSyringe();
    void ShootFire();
    Character* Owner() const;
    void PlaySound();
    void Show(const engine::ObjectRef& object, bool shown);

    glm::ivec4 screenColor_{0};
    /// Real time the muzzle flash goes out, -1 while dark.
    double flashEnds_ = -1.0;
};

}  // namespace Classic
