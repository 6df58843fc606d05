#include "voxel/DestroyVoxelObj.h"

#include "engine/core/Engine.h"
#include "shell/PoolMgr.h"
#include "voxel/AddonSupport.h"

namespace Frangor {

void DestroyVoxelObj::OnEnabled() {
    engine::Engine& e = OwnerEngine();
    const double delay = EngineRandom(e).Range(1.0f, destroyTime);
    engine::Ref<DestroyVoxelObj> self(this);
    pending_ = e.Timers().After(
        delay,
        [self] {
            if (DestroyVoxelObj* d = self.Get()) d->Recycle();
        },
        engine::ClockKind::Game, engine::Ref<engine::Component>(this));
}

void DestroyVoxelObj::OnDisabled() {
    // A copy parked early must not be pushed a second time by the old timer.
    if (!pending_.IsEmpty()) OwnerEngine().Timers().Cancel(pending_);
    pending_ = {};
}

void DestroyVoxelObj::Recycle() {
    pending_ = {};
    Tarnok::PoolMgr::Instance().Push(Object());
}

}  // namespace Frangor
