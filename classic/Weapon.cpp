/*
 * Fires the character's weapons and runs their cooldown, muzzle flash and drag line. Shoot starts
 * the cooldown and hands over to one routine per weapon type, while OnFrame counts the cooldown
 * down and sets CanShoot again. Sprays and the flame's visuals are switched by ShootState, and
 * dragging by Gravy, both apart from Shoot. Enabling the weapon resets CanShoot, the drag flag and
 * the effects, so a weapon taken in hand starts from a known state.
 */
#include "classic/Weapon.h"

#include <glm/geometric.hpp>
#include <string>

#include "classic/BattleLink.h"
#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/Character_Animation.h"
#include "classic/ClassicLayers.h"
#include "classic/ClassicSound.h"
#include "classic/DataMgr.h"
#include "classic/FireBullet.h"
#include "classic/GravyTool.h"
#include "classic/Gravy_Movement.h"
#include "classic/LookJoystick.h"
#include "classic/MessageMgr.h"
#include "classic/SandboxLink.h"
#include "classic/StarLink.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

// Slack in seconds for the time comparisons, so rounding in summed frame times does not delay an
// expiry by a frame.
constexpr double kTimeTolerance = 1e-6;
constexpr float kCheatDamage = 9999.0f;
constexpr const char* kAimAtGround = "请将准星瞄准地面放置";
constexpr const char* kNothingToDrag = "只能移动已放置的单位";
constexpr const char* kNoAmmo = "子弹不足";
constexpr double kToastTime = 2.0;

void Toast(const char* text) {
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, kToastTime);
}

// Gives the link only when the character plays in Star and the scene is the endless variant.
// Damage and Interval treat null as no buffs.
const StarLink* EndlessStar(const Character* self) {
    if (self == nullptr || self->mode != GAMEMODE::Star) return nullptr;
    const StarLink* star = StarLink::Current();
    return star != nullptr && star->Endless() ? star : nullptr;
}

}  // namespace

// An owner set on the weapon comes first, so a weapon can belong to a character other than the one
// Instance() returns. The result can still be null, and callers check for it.
Character* Weapon::Owner() const {
    if (Character* set = owner.Get()) return set;
    return Character::Instance();
}

// An empty or expired handle is ignored, so a weapon may leave out parts it does not have.
void Weapon::Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

float Weapon::Damage() const {
    if (CheatDamage) return kCheatDamage;
    // The endless buff works on defaultDamage and bypasses Reward: 10 with a buff of 0.5 gives 15.
    if (const StarLink* star = EndlessStar(Owner())) {
        return static_cast<float>(defaultDamage) * (1.0f + star->Add_WeaponDamage());
    }
    return static_cast<float>(Reward ? rewardDamage : defaultDamage);
}

double Weapon::Interval() const {
    if (const StarLink* star = EndlessStar(Owner())) {
        // A rate buff of 0.2 shortens an interval of 1.0 s to 0.8 s.
        return shootInterval * (1.0 - static_cast<double>(star->Add_WeaponRate()));
    }
    return shootInterval;
}

bool Weapon::IsReloadGun() const {
    const Character* self = Owner();
    const bool star = self != nullptr && self->mode == GAMEMODE::Star;
    return type == WEAPON_TYPE::MAIN && id == (star ? kStarReloadId : kReloadId);
}

void Weapon::UpdateScreen() {
    if (type != WEAPON_TYPE::SERINGE) return;
    engine::GameObject* display = screen.Get();
    if (display == nullptr) return;
    // SyringeType() is used directly as an index, so it must stay within the six entries of
    // colors, 0 to 5.
    const auto& colour = colors[static_cast<std::size_t>(DataMgr::SyringeType())];
    screenColor_ = glm::ivec4(colour[0], colour[1], colour[2], colour[3]);
    if (engine::MeshView* mesh = display->Get<engine::MeshView>()) {
        mesh->tint = engine::Color{
            static_cast<float>(colour[0]) / 255.0f, static_cast<float>(colour[1]) / 255.0f,
            static_cast<float>(colour[2]) / 255.0f, static_cast<float>(colour[3]) / 255.0f};
    }
}

void Weapon::SetActiveMagazine(bool active) {
    Show(magazine, active);
}

void Weapon::OnEnabled() {
    UpdateScreen();
    // This ends a cooldown left from before the weapon was disabled, because OnFrame counts
    // currentTime down only while CanShoot is false.
    CanShoot = true;
    gravying = false;
    Show(flash, false);
    if (engine::LineView* line = laser.Get()) line->visible = false;
    Show(water1, false);
    Show(water2, false);
    Show(flamethrower, false);
}

void Weapon::OnDisabled() {
    CanShoot = false;
    gravying = false;
    Show(flash, false);
    flashEnds_ = -1.0;
}

void Weapon::OnFrame() {
    const engine::Clocks& clocks = OwnerEngine().Time();
    if (flashEnds_ >= 0.0 && clocks.RealTime() + kTimeTolerance >= flashEnds_) {
        flashEnds_ = -1.0;
        Show(flash, false);
    }
    // With a shootInterval of 0 this block never runs, so after a shot CanShoot stays false until
    // something else sets it, such as OnEnabled.
    if (shootInterval > 0.0 && !CanShoot) {
        currentTime -= clocks.DeltaTime();
        if (currentTime <= kTimeTolerance) {
            currentTime = 0.0;
            CanShoot = true;
        }
    }
    if (gravying) {
        const Character* self = Owner();
        const Gravy_Movement* drag = self != nullptr ? self->gravyMovement.Get() : nullptr;
        if (engine::LineView* line = laser.Get(); line != nullptr && drag != nullptr) {
            // Both ends can move during a drag, so the line is set again each frame.
            line->SetPoints(Object().Position(), drag->offsetPos);
        }
    }
}

void Weapon::PlaySound() {
    PlayAtVolume(audioSource.Get());
}

void Weapon::ShootState(bool state) {
    if (type != WEAPON_TYPE::WATER && type != WEAPON_TYPE::FIRE) return;
    if (type == WEAPON_TYPE::WATER) {
        Show(water1, state);
        Show(water2, state);
    } else {
        Show(flamethrower, state);
    }
    if (engine::AudioPlayerComponent* sound = audioSource.Get()) {
        sound->Player().SetLoop(true);
        if (state) {
            PlayAtVolume(sound);
        } else {
            StopSound(sound);
        }
    }
}

void Weapon::Shoot(engine::ObjectRef att) {
    // The cooldown starts before the shot is tried, so a refused one (no ammunition, no ground
    // under the aim) also uses it up, and holding fire does not repeat the message every frame.
    // CanShoot is not tested here; the caller must do that.
    CanShoot = false;
    currentTime = Interval();
    switch (type) {
        case WEAPON_TYPE::GRAVY:
            ShootGravy();
            break;
        case WEAPON_TYPE::MAIN:
            ShootMain(att ? att : engine::ObjectRef(&Object()));
            break;
        case WEAPON_TYPE::SERINGE:
            ShootSyringe();
            break;
        case WEAPON_TYPE::FIRE:
            ShootFire();
            break;
        case WEAPON_TYPE::WATER:
        case WEAPON_TYPE::OTHER:
            break;
    }
}

void Weapon::ShootGravy() {
    PlaySound();
    Character* self = Owner();
    GravyTool* aim = self != nullptr ? self->gravyTool.Get() : nullptr;
    if (aim == nullptr || !aim->CanGravy()) {
        Toast(kAimAtGround);
        return;
    }
    if (SandboxLink* link = SandboxLink::Current()) {
        const int tip = link->GuideTip();
        if (tip == 10 || tip == 5) {
            // The release event goes out before the guide moves on, as GuideGravyShot expects the
            // look pad's shoot-up to have fired already.
            if (LookJoystick* pad = LookJoystick::Current()) pad->shootUpEvent.Invoke();
            link->GuideGravyShot(tip);
        }
    }
    if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->Create(aim->GravyPos());
}

void Weapon::ShootMain(engine::ObjectRef att) {
    Character* self = Owner();
    // Without a character the shot follows the Sandbox rules.
    const GAMEMODE mode = self != nullptr ? self->mode : GAMEMODE::Sandbox;
    if (mode == GAMEMODE::Battle) {
        if (BattleLink* battle = BattleLink::Current()) {
            // Ammunition is checked before any sound or effect, so an empty weapon only shows the
            // message. With 1 left the shot goes out and leaves 0, and the next is refused.
            if (battle->WeaponAmmo() <= 0) {
                battle->ShowMessage(kNoAmmo);
                return;
            }
            battle->SetWeaponAmmo(battle->WeaponAmmo() - 1);
        }
    }
    PlaySound();
    if (mode == GAMEMODE::Sandbox) {
        SandboxLink* link = SandboxLink::Current();
        if (link != nullptr && link->GuideTip() == SandboxMgr::kGuideLastTip) link->CompleteGuide();
    }
    if (const engine::GameObject* shot = bullet.Get()) {
        const engine::GameObject* from = muzzle.Get();
        const glm::vec3 at = from != nullptr ? from->Position() : Object().Position();
        // The bullet starts at the muzzle but takes the weapon's own rotation, unlike ShootFire,
        // which uses the muzzle's. Init runs on every shot because a pooled copy may carry values
        // from an earlier flight.
        engine::GameObject* copy = Tarnok::PoolMgr::Instance().Get(*shot, at, Object().Rotation());
        if (Bullet* round = copy != nullptr ? copy->Get<Bullet>() : nullptr) {
            round->Init(bulletSpeed, Damage(), maxDistance, att);
        }
    } else {
        engine::Log::Warning("Weapon " + std::to_string(id) + ": no bullet template");
    }
    if (flash.Get() != nullptr) {
        Show(flash, true);
        flashEnds_ = OwnerEngine().Time().RealTime() + kFlashTime;
    }
    if (self != nullptr && self->animation) {
        self->animation->CrossFade("Fire", kFireFade, Character_Animation::kFireLayer);
    }
    if (IsReloadGun()) {
        // The magazine is only hidden here; this routine does not show it again.
        SetActiveMagazine(false);
        if (self != nullptr && self->animation) {
            self->animation->CrossFade("Reload", kFireFade, Character_Animation::kReloadLayer);
        }
        if (engine::AnimatorComponent* own = Get<engine::AnimatorComponent>()) {
            own->Control().CrossFade("Reload", kFireFade);
        }
        PlayAtVolume(reloadAudio.Get());
    }
    if (mode == GAMEMODE::Sandbox) {
        if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->Fight();
    }
}

void Weapon::ShootSyringe() {
    Character* self = Owner();
    if (self != nullptr && self->animation) {
        self->animation->CrossFade("Fire", kFireFade, Character_Animation::kFireLayer);
    }
    const engine::GameObject* from = muzzle.Get();
    if (from == nullptr) return;
    // The ray follows the line from the weapon's origin through the muzzle. If the two coincide
    // there is no direction, and normalizing a zero vector would divide by zero, hence the check
    // below.
    const glm::vec3 direction = from->Position() - Object().Position();
    if (glm::length(direction) <= 0.0f) return;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const auto hit = physics.Queries().RayCast(from->Position(), glm::normalize(direction),
                                               maxDistance, ClassicLayers::kGravyObject);
    if (!hit) return;
    engine::GameObject* struck = physics.ObjectOf(hit->hit);
    if (struck == nullptr) return;
    SandboxItem* unit = struck->Get<SandboxItem>();
    // The collider may sit on a child of the unit, so the direct parent is tried too, but nothing
    // higher.
    if (unit == nullptr && struck->Parent() != nullptr) unit = struck->Parent()->Get<SandboxItem>();
    if (unit != nullptr) unit->SyringeBuff();
}

void Weapon::ShootFire() {
    if (const engine::GameObject* shot = bullet.Get()) {
        const engine::GameObject* from = muzzle.Get();
        const glm::vec3 at = from != nullptr ? from->Position() : Object().Position();
        const glm::quat rotation = from != nullptr ? from->Rotation() : Object().Rotation();
        engine::GameObject* copy = Tarnok::PoolMgr::Instance().Get(*shot, at, rotation);
        if (FireBullet* fire = copy != nullptr ? copy->Get<FireBullet>() : nullptr) fire->Init();
    }
    if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->Fight();
}

void Weapon::Gravy(bool state) {
    Character* self = Owner();
    Gravy_Movement* drag = self != nullptr ? self->gravyMovement.Get() : nullptr;
    SandboxLink* link = SandboxLink::Current();
    if (state) {
        const SandboxMgr* sandbox = SandboxMgr::Instance();
        // During a fight the call returns before touching anything, so neither the drag nor the
        // laser changes.
        if (sandbox != nullptr && sandbox->fighting) return;
        GravyTool* aim = self != nullptr ? self->gravyTool.Get() : nullptr;
        engine::GameObject* unit = aim != nullptr ? aim->CanMovment() : nullptr;
        if (unit != nullptr) {
            gravying = true;
            if (drag != nullptr) drag->SetTarget(unit);
            if (link != nullptr) link->ShowGravyLight(true);
            if (engine::LineView* line = laser.Get()) line->visible = true;
            return;
        }
        // No return here: the refused press goes on through the release steps below, which clear
        // the flag, the laser, the light and the target.
        Toast(kNothingToDrag);
    }
    gravying = false;
    if (engine::LineView* line = laser.Get()) line->visible = false;
    if (link != nullptr) link->ShowGravyLight(false);
    if (drag != nullptr) drag->SetTarget(nullptr);
    // Only a refused press fires the event. A plain release does not, so a listener that answers
    // with Gravy(false) cannot start a loop.
    if (state) {
        if (LookJoystick* pad = LookJoystick::Current()) pad->gravyUpEvent.Invoke();
    }
}

}  // namespace Classic
