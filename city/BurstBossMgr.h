#pragma once
// BurstBossMgr: the boss spawner of the Burst match. It listens to BURST_BOSSCREATE (the match
// asks for the first boss once loaded) and BURST_BOSSDESTROY (a boss was defeated: the next one
// follows `interval` seconds of game time later). A scene opened without a loading screen gets
// its first boss when the spawner begins. Creating shows "Boss出现啦" on the message bar and
// copies a uniformly random entry of `boss` under the spawner (with the arrival horn), but only
// while none of the spawner's bosses is alive, so the two first requests of a directly opened scene
// make one.
//
// An empty `boss` list logs and creates nothing; an `interval` below 0 is taken as 0.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class AudioPlayerComponent;
}

namespace Tarnok {

class BurstBoss;

class BurstBossMgr final : public engine::ComponentOf<BurstBossMgr> {
public:
    /// Boss templates (objects with a BurstBoss).
    std::vector<engine::ObjectRef> boss;
    float interval = 5.0f;
    /// Played as each boss arrives (optional).
    engine::Ref<engine::AudioPlayerComponent> arrivalSound;

    /// Registers the two listeners (before any start, so the match's first request finds them).
    void OnCreated() override;
    /// Without a loading screen: the first boss.
    void OnStart() override;
    void OnDestroyed() override;

    /// Listener of BURST_BOSSCREATE.
    void Boss_Created();
    /// Listener of BURST_BOSSDESTROY.
    void Boss_Destroyed();

    /// The live, undefeated boss, or null.
    BurstBoss* Alive() const;
    /// Bosses created so far.
    int Created() const { return created_; }

private:
    std::vector<engine::Ref<BurstBoss>> spawned_;
    engine::TimerHandle pending_;
    int created_ = 0;
    bool listening_ = false;
};

}  // namespace Tarnok
