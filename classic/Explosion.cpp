#include "classic/Explosion.h"

#include "classic/ClassicSound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

void Explosion::OnEnabled() {
    shownAt_ = OwnerEngine().Time().GameTime();
    PlayAtVolume(audioSource.Get());
}

void Explosion::OnFrame() {
    if (OwnerEngine().Time().GameTime() + 1e-6 >= shownAt_ + delay) {
        Tarnok::PoolMgr::Instance().Push(Object());
    }
}

}  // namespace Classic
