/*
 * Enforces a single holder through a static reference, tested before a newcomer registers or is
 * kept.
 */
#include "classic/AudioMgr.h"

#include "engine/core/Engine.h"

namespace Classic {

void AudioMgr::OnCreated() {
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    instance = this;
    Object().KeepAcrossScenes();
}

}  // namespace Classic
