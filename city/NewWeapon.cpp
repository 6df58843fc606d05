/*
 * Runs the attack cycle that held items share, and the shooting and throwing attacks built on it.
 * An attack spends ammunition, takes a projectile from the pool, hands it the item's range and
 * damage and ends in BaseAttack, which restarts the timer; FrameStep then counts it down and frees
 * the item. BaseAttack may switch the player to another item, so it comes after the effects that
 * still need this one.
 */
#include "city/NewWeapon.h"

#include "city/BulletItem.h"
#include "city/GlobalTool.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/ThrowBomb.h"
#include "city/ThrowExplosive.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"

namespace Tarnok {

void NewWeapon::Show() {
    attacking = false;
    timer = atkTimer;
    Object().SetActive(true);
}

void NewWeapon::Hide() {
    Object().SetActive(false);
}

void NewWeapon::Attack() {
    BaseAttack();
}

// Sees the count after the shot: with ammo 1, ShooterAttack lowers it to 0 and fires, and only
// then does this step switch weapons.
void NewWeapon::BaseAttack() {
    attacking = true;
    timer = atkTimer;
    if (UsesAmmo() && ammo == 0) Player::SetWeaponById(Player::DefaultWeapon());
}

void NewWeapon::FrameStep() {
    // The timer also runs down outside an attack, so a freshly shown item waits one atkTimer.
    if (atkTimer <= 0.0f) return;
    // With atkTimer 0.3 and frames of 0.25 s the timer goes 0.3, 0.05, -0.2, so attacking clears
    // on the second frame.
    if (timer > 0.0f) timer -= OwnerEngine().Time().DeltaTime();
    if (attacking && timer <= 0.0f && !(UsesAmmo() && ammo <= 0)) attacking = false;
}

void NewWeapon::Trigger(const char* name) {
    if (engine::AnimatorComponent* anim = animator.Get()) anim->Control().SetTrigger(name);
}

void NewWeapon::ShooterAttack(std::string_view sound, const engine::ObjectRef& bullet,
                              const engine::ObjectRef& shootPoint,
                              const engine::Ref<engine::BurstView>& shootParticle, bool animate) {
    if (ammo <= 0) {
        GameMsg::Send(Msg::GAME_MESSAGE, "当前武器弹药不足");
    } else {
        SoundMgr::Instance().PlayOneShot(sound);
        if (engine::BurstView* muzzle = shootParticle.Get()) muzzle->Play();
        if (animate) Trigger("Attack");
        if (!cheat) --ammo;
        NewSandboxMgr::StartFight();
        GameMsg::Send(Msg::UPDATE_AMMOINFO, ammo);
        // Without a shoot point the bullet leaves from the item's own position and rotation.
        const engine::GameObject* at = shootPoint.Get();
        const engine::GameObject& self = Object();
        FireBullet(bullet, at != nullptr ? *at : self, true);
    }
    BaseAttack();
}

void NewWeapon::ThrowPropAttack(const engine::ObjectRef& body, const engine::ObjectRef& thrown) {
    if (UsesAmmo() && ammo <= 0) {
        GameMsg::Send(Msg::GAME_MESSAGE, "当前武器弹药不足");
        // The refused throw still counts as an attack, so a held button does not send the message
        // again every frame.
        BaseAttack();
        return;
    }
    if (UsesAmmo()) {
        if (!cheat) --ammo;
        GameMsg::Send(Msg::UPDATE_AMMOINFO, ammo);
    }
    if (engine::GameObject* model = body.Get()) {
        model->SetActive(false);
        // The handle is copied because `body` is a reference that may be gone when the delayed
        // call runs; the call resolves it again and skips a model destroyed meanwhile.
        const engine::ObjectRef shown = body;
        GlobalTool::DelayInvoke(0.2, [shown] {
            if (engine::GameObject* m = shown.Get()) m->SetActive(true);
        });
    }
    if (const engine::GameObject* original = thrown.Get()) {
        engine::GameObject* copy =
            PoolMgr::Instance().Get(*original, Object().Position(), Object().Rotation());
        if (copy != nullptr) {
            if (ThrowBomb* b = copy->Get<ThrowBomb>())
                b->Init(atkRange, atkDamage);
            else if (ThrowExplosive* x = copy->Get<ThrowExplosive>())
                x->Init(atkRange, atkDamage);
        }
    } else {
        engine::Log::Warning(std::string(WeaponsName(id)) + ": no thrown template");
    }
    BaseAttack();
}

void NewWeapon::FireBullet(const engine::ObjectRef& bullet, const engine::GameObject& at,
                           bool withRotation) {
    const engine::GameObject* original = bullet.Get();
    if (original == nullptr) {
        engine::Log::Warning(std::string(WeaponsName(id)) + ": no bullet template");
        return;
    }
    engine::GameObject* copy =
        withRotation ? PoolMgr::Instance().Get(*original, at.Position(), at.Rotation())
                     : PoolMgr::Instance().Get(*original, at.Position());
    if (copy == nullptr) return;
    if (BulletItem* item = copy->Get<BulletItem>()) item->Init(atkRange, atkDamage);
}

}  // namespace Tarnok
