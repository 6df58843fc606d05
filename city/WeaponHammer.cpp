/*
 * Starts the swing at once and leaves the blow to a delayed call; the fight and the tutorial do
 * not wait for it.
 */
#include "city/WeaponHammer.h"

#include "city/GlobalTool.h"
#include "city/NewGuideMgr.h"
#include "city/NewSandboxMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void WeaponHammer::Attack() {
    SoundMgr::Instance().PlayOneShot(Sounds::WeaponHammer);
    BaseAttack();
    Trigger("Attack");
    NewSandboxMgr::StartFight();
    // Held as a reference and tested later, because the hammer may be gone when the delay ends;
    // the blow is then dropped.
    const engine::Ref<WeaponHammer> self = this;
    GlobalTool::DelayInvoke(0.1, [self] {
        WeaponHammer* hammer = self.Get();
        if (hammer == nullptr) return;
        if (engine::BurstView* burst = hammer->hitParticle.Get()) burst->Play();
        const engine::GameObject* exit = hammer->bulletExit.Get();
        const engine::GameObject& own = hammer->Object();
        hammer->FireBullet(hammer->bullet, exit != nullptr ? *exit : own, false);
    });
    NewGuideMgr::Advance();
}

}  // namespace Tarnok
