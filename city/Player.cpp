/*
 * Keeps the player's state and carries out the player's actions: holding and switching items,
 * attacking, throwing, dying and reviving, passing portals and driving. The static calls work on
 * the one registered instance and give neutral values or do nothing without it. Init equips the
 * default item, arms the health callbacks and registers for messages; Reset withdraws that
 * registration. From then on OnFrame turns the attacking flag into calls on the item in hand,
 * while `death` blocks attacks. Entering a car deactivates the player and parents it to the car
 * until OutVehicle reverses both.
 */
#include "city/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "city/FollowTailItem.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/NewWeapon.h"
#include "city/PlayerController.h"
#include "city/PortalItem.h"
#include "city/Throw.h"
#include "city/Vehicle.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "shell/GameMsg.h"
#include "shell/GameUI.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

// --- static properties ----------------------------------------------------------------------

float Player::Energy() {
    const Player* p = Instance();
    return p != nullptr ? static_cast<float>(p->energy.Value()) : 0.0f;
}
void Player::SetEnergy(float value) {
    // A value that is NaN or infinite is dropped and the stored energy stays as it was.
    if (Player* p = Instance(); p != nullptr && std::isfinite(value)) p->energy.Set(value);
}
void Player::BurnEnergy() {
    if (Player* p = Instance()) p->energy.Step(-1);
}
bool Player::Attacking() {
    const Player* p = Instance();
    return p != nullptr && p->attacking;
}
void Player::SetAttacking(bool value) {
    if (Player* p = Instance()) p->attacking = value;
}
bool Player::IsActive() {
    const Player* p = Instance();
    // False while the player sits in a car too, since InVehicle deactivates the object.
    return p != nullptr && p->Object().ActiveInHierarchy();
}
glm::vec3 Player::Forward() {
    const Player* p = Instance();
    return p != nullptr ? p->Object().Forward() : glm::vec3(0, 0, 1);
}
glm::vec3 Player::Position() {
    const Player* p = Instance();
    return p != nullptr ? p->Object().Position() : glm::vec3(0.0f);
}
glm::quat Player::Rotation() {
    const Player* p = Instance();
    return p != nullptr ? p->Object().Rotation() : glm::quat(1, 0, 0, 0);
}
glm::vec3 Player::LookDir() {
    const Player* p = Instance();
    if (p == nullptr) return {0, 0, 1};
    const engine::GameObject* camera = p->Camera();
    return camera != nullptr ? camera->Forward() : p->Object().Forward();
}
glm::vec3 Player::ThrowPos() {
    const Player* p = Instance();
    if (p == nullptr) return glm::vec3(0.0f);
    // The gravity item serves as the launch point whichever item is in hand; its object keeps a
    // position while hidden.
    const NewWeapon* gravity = p->gravityItem.Get();
    return gravity != nullptr ? gravity->Object().Position() : p->Object().Position();
}
glm::quat Player::HammerRot() {
    const Player* p = Instance();
    if (p == nullptr) return {1, 0, 0, 0};
    // Takes the first entry of the list without checking its id, so the order of `weapons` decides
    // whose rotation a throw gets.
    const NewWeapon* hammer = p->weapons.empty() ? nullptr : p->weapons[0].Get();
    return hammer != nullptr ? hammer->Object().Rotation() : p->Object().Rotation();
}
bool Player::CheckWeapon(Weapons id) {
    const Player* p = Instance();
    const NewWeapon* current = p != nullptr ? p->currWeapon.Get() : nullptr;
    return current != nullptr && current->id == id;
}
Weapons Player::DefaultWeapon() {
    const Player* p = Instance();
    return p != nullptr ? p->defaultWeapon : Weapons::Hammer;
}
void Player::SetWeaponById(Weapons id) {
    if (Player* p = Instance()) p->SetWeapon(id);
}

// --- lifecycle --------------------------------------------------------------------------------

void Player::OnCreated() {
    instance = this;
}

void Player::OnDestroyed() {
    Reset();
    // The check keeps a player created in the meantime registered when an older one is destroyed.
    if (instance == this) instance = nullptr;
}

engine::GameObject* Player::Camera() const {
    const PlayerController* c = controller.Get();
    return c != nullptr ? c->camera.Get() : nullptr;
}

void Player::Init() {
    death = false;
    attacking = false;
    if (PlayerController* c = controller.Get()) c->control = true;
    SetThrown(Throws::Hammer);
    // An id found in neither list makes GetWeapon return the gravity item, so SetWeapon gets null
    // only when that is absent as well.
    SetWeapon(GetWeapon(defaultWeapon));
    if (HealthItem* h = healthItem.Get()) {
        h->Init(
            static_cast<float>(health), [this] { Death(); }, [this] { Hurt(); });
    }
    // Init can run again without registering twice; after a Reset the next Init registers anew.
    if (!registered_) {
        GameMsg::Register(Msg::GAME_RESET, this, &Player::Reset);
        GameMsg::Register(Msg::UPDATE_GETVEHICLE, this, &Player::GetVehicle);
        registered_ = true;
    }
    GameMsg::Send(Msg::UPDATE_TNTEXPLOSION, false);
    const HealthItem* h = healthItem.Get();
    // Sent after the health item's Init so that the notice carries its current value; without a
    // health item the configured `health` is shown.
    GameMsg::Send(Msg::UPDATE_HEALTHINFO, h != nullptr ? static_cast<int>(h->value) : health);
}

void Player::Reset() {
    // Reached both from the GAME_RESET message and from OnDestroyed; the flag lets whichever comes
    // second return at once.
    if (!registered_) return;
    GameMsg::Remove(Msg::GAME_RESET, this, &Player::Reset);
    if (GameMsg::Instance().MsgDict.contains(Msg::UPDATE_GETVEHICLE))
        GameMsg::Remove(Msg::UPDATE_GETVEHICLE, this, &Player::GetVehicle);
    registered_ = false;
}

void Player::Hurt() {
    const HealthItem* h = healthItem.Get();
    // The cast cuts off the fraction: a value of 99.7 is reported as 99.
    GameMsg::Send(Msg::UPDATE_HEALTHINFO, h != nullptr ? static_cast<int>(h->value) : 0);
}

// `roll` is the final angle in degrees, not an amount to add: Death passes 90 or -90 and Revive
// passes 0 to stand the body up again. The turn takes half a second, and `done` runs when it
// completes.
void Player::TiltTo(float roll, std::function<void()> done) {
    engine::GameObject& body = Object();
    const glm::vec3 euler = glm::radians(body.LocalEulerAngles());
    // Yaw, then pitch, then roll about the forward axis: the other two angles are kept.
    const glm::quat end = glm::angleAxis(euler.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(euler.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
    engine::Tweens::Of(OwnerEngine()).RotateLocal(body, end, 0.5).OnComplete(std::move(done));
}

void Player::Death() {
    // Further health callbacks on a dead player end here, so gameOver and the fall happen once per
    // death.
    if (death) return;
    engine::Log::Info("角色死亡");
    death = true;
    attacking = false;
    if (PlayerController* c = controller.Get()) c->control = false;
    if (gameOver) gameOver();
    float sign = 1.0f;
    // A random value of 0.2 tips the body to 90 degrees and one of 0.7 to -90; without the random
    // service it goes to 90.
    if (engine::Random* random = OwnerEngine().Service<engine::Random>())
        sign = random->Value() < 0.5f ? 1.0f : -1.0f;
    TiltTo(90.0f * sign, [] { GameUI::ShowView(View::DeadView); });
}

void Player::Revive(std::function<void()> action) {
    if (!death) return;
    // The rest waits for the body to be upright. `death` clears after the health is refilled, the
    // display updated and `action` run, so OnFrame starts no attack while the player is still
    // rising.
    TiltTo(0.0f, [this, action = std::move(action)] {
        if (HealthItem* h = healthItem.Get()) {
            h->Init(
                static_cast<float>(health), [this] { Death(); }, [this] { Hurt(); });
        }
        Hurt();
        if (action) action();
        death = false;
        if (PlayerController* c = controller.Get()) c->control = true;
    });
}

// --- items ----------------------------------------------------------------------------------

NewWeapon* Player::GetWeapon(Weapons id) const {
    for (const auto& w : weapons) {
        if (NewWeapon* weapon = w.Get(); weapon != nullptr && weapon->id == id) return weapon;
    }
    for (const auto& w : props) {
        if (NewWeapon* weapon = w.Get(); weapon != nullptr && weapon->id == id) return weapon;
    }
    // The gravity item is the fallback for every id not found, so a caller that needs a certain
    // item must compare the id of the result.
    return gravityItem.Get();
}

// Unlike SwitchWeapon, this picks a particular item, refills a shooter's ammunition and sends
// UPDATE_WEAPONINFO. The chosen item is also remembered under its type, which is what SwitchWeapon
// later returns to.
void Player::SetWeapon(NewWeapon* weapon) {
    if (weapon == nullptr) {
        engine::Log::Warning("Player.SetWeapon: no such item");
        return;
    }
    SoundMgr::Instance().PlayOneShot(Sounds::SwitchWeapon);
    currWeapon = weapon;
    for (const auto* list : {&weapons, &props}) {
        for (const auto& w : *list) {
            if (NewWeapon* other = w.Get(); other != nullptr && other != weapon) other->Hide();
        }
    }
    NewWeapon* gravity = gravityItem.Get();
    switch (weapon->type) {
        case WeaponType::Prop:
            propItme = weapon;
            if (gravity != nullptr) gravity->Hide();
            break;
        case WeaponType::Weapon:
            if (gravity != nullptr) gravity->Hide();
            // Refilled before the notice below, so its receivers find the full count. Props keep
            // what they have left.
            if (weapon->atk == WeaponAtk::Shoot) weapon->ammo = weapon->ammoBase;
            weaponItem = weapon;
            break;
        case WeaponType::Gravity:
            break;
    }
    weapon->Show();
    GameMsg::Send(Msg::UPDATE_WEAPONINFO, weapon);
}

void Player::SwitchWeapon(WeaponType type) {
    NewWeapon* current = currWeapon.Get();
    // Asking for the type already in hand changes nothing, so the item's attack timer is not
    // restarted by Show.
    if (current != nullptr && current->type == type) return;
    NewWeapon* next = nullptr;
    switch (type) {
        case WeaponType::Prop:
            // The prop last held comes first; if there is none, the first live entry of the list
            // is taken and remembered. Weapons are handled the same way.
            next = propItme.Get();
            if (next == nullptr) {
                for (const auto& p : props) {
                    if ((next = p.Get()) != nullptr) break;
                }
                propItme = next;
            }
            break;
        case WeaponType::Weapon:
            next = weaponItem.Get();
            if (next == nullptr) {
                for (const auto& w : weapons) {
                    if ((next = w.Get()) != nullptr) break;
                }
                weaponItem = next;
            }
            break;
        case WeaponType::Gravity:
            next = gravityItem.Get();
            break;
    }
    if (next == nullptr) {
        engine::Log::Warning(std::string("Player.SwitchWeapon: no item of type ") +
                             std::string(WeaponTypeName(type)));
        return;
    }
    SoundMgr::Instance().PlayOneShot(Sounds::SwitchWeapon);
    if (current != nullptr) current->Hide();
    currWeapon = next;
    next->Show();
}

void Player::CheckWeapon() {
    const NewWeapon* current = currWeapon.Get();
    if (current != nullptr && current->UsesAmmo() && current->ammo <= 0)
        GameMsg::Send(Msg::GAME_MESSAGE, "当前武器弹药不足");
}

void Player::AttackEvent() {
    const NewWeapon* current = currWeapon.Get();
    // The base frame step clears `attacking` when the timer runs out, except on an emptied item.
    // For an item with a positive atkTimer, both being true therefore means it has no ammunition
    // left.
    if (current != nullptr && current->CanAttack() && current->attacking)
        GameMsg::Send(Msg::GAME_MESSAGE, "当前武器弹药不足");
}

void Player::SetThrown(Throws id) {
    for (const auto& t : throws) {
        // The scan does not stop at a match, so the last of several entries with the same id wins.
        // An unknown id leaves the current throwable in place, and the first entry is used only
        // when there is none yet.
        if (Tarnok::Throw* item = t.Get(); item != nullptr && item->id == id) currThrown = item;
    }
    if (currThrown.Get() != nullptr) return;
    if (throws.empty() || throws[0].Get() == nullptr) {
        engine::Log::Warning("Player.SetThrown: no throwables");
        return;
    }
    currThrown = throws[0];
}

void Player::Throw() {
    const Tarnok::Throw* thrown = currThrown.Get();
    if (thrown == nullptr) {
        engine::Log::Warning("Player.Throw: no throwable");
        return;
    }
    SoundMgr::Instance().PlayOneShot(Sounds::WeaponHammer);
    if (CheckWeapon(Weapons::Hammer)) {
        NewWeapon* hammer = currWeapon.Get();
        // The hammer vanishes from the hand while its thrown copy flies. The base Show restarts
        // the timer, so with an atkTimer of 0.3 the next swing is possible about 0.5 s after the
        // throw.
        hammer->Hide();
        const engine::Ref<NewWeapon> shown = hammer;
        GlobalTool::DelayInvoke(0.2, [this, shown] {
            // Only if the hammer is still the item in hand: a switch in between wins.
            if (NewWeapon* h = shown.Get(); h != nullptr && currWeapon == shown) h->Show();
        });
    }
    engine::GameObject* copy = PoolMgr::Instance().Get(thrown->Object(), ThrowPos(), HammerRot());
    if (copy == nullptr) return;
    if (Tarnok::Throw* item = copy->Get<Tarnok::Throw>()) item->Init();
}

void Player::Ignite() {
    GameMsg::Send(Msg::SANDBOX_TNTEXPLOSION);
    GameMsg::Send(Msg::UPDATE_TNTEXPLOSION, false);
}

void Player::Jump() {
    if (PlayerController* c = controller.Get()) c->jumped = true;
}

void Player::Jetted(bool state) {
    if (PlayerController* c = controller.Get()) c->jetted = state;
}

void Player::Portal(const PortalItem& item) {
    PlayerController* c = controller.Get();
    // Switching the controller off and on leaves the first portal's trigger silently; the
    // input switch (paused, dead) is kept as it was.
    const bool control = c != nullptr && c->control;
    if (c != nullptr) c->SetEnabled(false);
    // Only the position is taken from the portal; the player keeps facing the same way.
    Object().SetPosition(item.Object().Position());
    if (c != nullptr) {
        c->SetEnabled(true);
        c->control = control;
    }
}

void Player::TakeObj() {
    if (NewWeapon* current = currWeapon.Get()) current->Take();
}

void Player::PutObj() {
    if (NewWeapon* current = currWeapon.Get()) current->Put();
}

void Player::OnFrame() {
    NewWeapon* current = currWeapon.Get();
    // The button may stay held: each attack starts once the item has finished the one before. The
    // activity check holds back an item hidden for a moment, such as the hammer during a throw.
    if (!death && attacking && current != nullptr && !current->attacking && current->CanAttack() &&
        current->Object().ActiveInHierarchy())
        current->Attack();
}

void Player::GetVehicle(Vehicle* vehicle) {
    // Entering switches the car's zone off under the player, which withdraws the offer: the
    // car being driven stays the player's until OutVehicle.
    if (const Vehicle* current = currVehicle.Get(); current != nullptr && current->driving) return;
    // Null is a valid argument and clears the offer, after which InVehicle answers with its
    // message.
    currVehicle = vehicle;
}

void Player::InVehicle() {
    Vehicle* vehicle = currVehicle.Get();
    if (vehicle == nullptr || !vehicle->inited || vehicle->taking) {
        GameMsg::Send(Msg::GAME_MESSAGE, std::string("载具异常，无法进入"));
        return;
    }
    if (vehicle->driving) return;  // already in
    vehicle->Enter();
    GameUI::HideView(View::PlayerView);
    GameUI::ShowView(View::VehicleView);
    if (engine::GameObject* hud = controls.Get()) hud->SetActive(false);
    // Cleared so that a button held while getting in does not leave the player attacking after
    // getting out.
    attacking = false;
    Object().SetActive(false);
    engine::GameObject& car =
        vehicle->root.Get() != nullptr ? *vehicle->root.Get() : vehicle->Object();
    // As a child of the car the hidden player travels along, so Player::Position follows the
    // drive.
    Object().SetParent(&car);
}

void Player::OutVehicle() {
    Vehicle* vehicle = currVehicle.Get();
    // A car in reach but not driven has nobody to put out (and must not move the player).
    if (vehicle == nullptr || !vehicle->driving) {
        GameMsg::Send(Msg::GAME_MESSAGE, std::string("载具异常，无法离开"));
        return;
    }
    vehicle->Leave();
    GameUI::HideView(View::VehicleView);
    GameUI::ShowView(View::PlayerView);
    if (engine::GameObject* hud = controls.Get()) hud->SetActive(true);
    // Out on the driver's side, upright, clear of the body.
    const engine::GameObject& car = vehicle->Object();
    glm::vec3 at = car.Position() - car.Right() * outSide + glm::vec3(0.0f, 0.5f, 0.0f);
    // On a tilted car the sideways step can point downwards: with outSide 2 and Right().y 0.5 the
    // height is -1 + 0.5 = -0.5 relative to the car, and this raises it to the car's own height.
    at.y = std::max(at.y, car.Position().y);
    Object().SetParent(nullptr);
    PlayerController* c = controller.Get();
    // The controller is off while the body is moved, as in Portal, and comes back on after the
    // object is active again.
    if (c != nullptr) c->SetEnabled(false);
    Object().SetPositionAndRotation(
        at, glm::angleAxis(glm::radians(car.EulerAngles().y), glm::vec3(0.0f, 1.0f, 0.0f)));
    Object().SetActive(true);
    if (c != nullptr) c->SetEnabled(true);
}

}  // namespace Tarnok
