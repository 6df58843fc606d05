/*
 * Ends each round of a pooled thrown body once, by its life timer, an earlier Recycle or a
 * disable.
 */
#include "city/Throw.h"

#include "engine/core/Engine.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void Throw::Init() {
    inited = true;
    const engine::Ref<Throw> self = this;
    lifeTimer_ = OwnerEngine().Timers().After(
        life,
        [self] {
            if (Throw* t = self.Get()) t->Recycle();
        },
        engine::ClockKind::Game, self);
}

void Throw::Recycle() {
    if (!inited) return;
    // Cleared before Push, so that OnDisabled returns at once if the push disables the object.
    inited = false;
    OwnerEngine().Timers().Cancel(lifeTimer_);
    PoolMgr::Instance().Push(Object());
}

void Throw::OnDisabled() {
    if (!inited) return;
    inited = false;
    OwnerEngine().Timers().Cancel(lifeTimer_);
}

}  // namespace Tarnok
