/*
 * Each enable restarts the clock and the sound, so an object taken from the pool again gets its
 * full `delay` before it is pushed back.
 */
#include "classic/Explosion.h"

#include "classic/ClassicSound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BurstView.h"
#include "shell/PoolMgr.h"

namespace Classic {

void Explosion::OnEnabled() {
    shownAt_ = OwnerEngine().Time().GameTime();
    if (engine::BurstView* burst = Get<engine::BurstView>()) burst->Play();
    PlayAtVolume(audioSource.Get());
}

void Explosion::OnFrame() {
    // The small tolerance accepts a frame that lands a rounding error short of the end.
    if (OwnerEngine().Time().GameTime() + 1e-6 >= shownAt_ + delay) {
        Tarnok::PoolMgr::Instance().Push(Object());
    }
}

}  // namespace Classic
