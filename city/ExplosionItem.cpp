#include "city/ExplosionItem.h"

#include "city/GlobalTool.h"
#include "engine/core/Engine.h"
#include "shell/NewDataMgr.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"

namespace Tarnok {

void ExplosionItem::Init(bool once) {
    inited = true;
    if (engine::BurstView* b = burst.Get()) b->Play();
    engine::AudioPlayerComponent* audio = audioSource.Get();
    if (audio != nullptr && NewDataMgr::Instance().Sound()) {
        if (!once) {
            audio->Player().Play();
        } else if (!SoundMgr::OncePlayed()) {
            audio->Player().Play();
            SoundMgr::SetOncePlayed(true);
        }
    }
    const engine::Ref<ExplosionItem> self = this;
    back_ = OwnerEngine().Timers().After(
        duration,
        [self] {
            if (ExplosionItem* item = self.Get()) item->Recycle();
        },
        engine::ClockKind::Real, self);
}

void ExplosionItem::Recycle() {
    if (!inited) return;
    inited = false;
    OwnerEngine().Timers().Cancel(back_);
    PoolMgr::Instance().Push(Object());
}

void ExplosionItem::OnDisabled() {
    // Parked by someone else (a scene's pool reset): the pending return must not push it again.
    if (!inited) return;
    inited = false;
    OwnerEngine().Timers().Cancel(back_);
}

}  // namespace Tarnok
