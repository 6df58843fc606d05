#pragma once
// ExplosionItem: a pooled effect (impact, blast): Init plays its burst and, when it has an audio
// player and sound is on, its sound, then gives itself back to the pool `duration` seconds of
// real time later. With `once` the sound obeys SoundMgr's rate limit: two blasts within 0.5 s
// make one sound. BuildExplosionTemplate makes the pooled template of an effect row of the
// projectiles table; the player rig makes its impacts and blasts with it, and a car its blast.

#include <string>

#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/core/TimerQueue.h"
#include "engine/render/BurstView.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

struct ProjectileRow;

class ExplosionItem final : public engine::ComponentOf<ExplosionItem> {
public:
    float duration = 3.0f;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<engine::BurstView> burst;
    bool inited = false;

    void Init(bool once);
    void Recycle();
    void OnDisabled() override;

private:
    engine::TimerHandle back_;
};

/// The template `name` (inactive, for the pool) of the "Explosion" row `row`: its burst and,
/// when the row has a sound, the explosion sound.
engine::GameObject* BuildExplosionTemplate(engine::Engine& e, const ProjectileRow& row,
                                           const std::string& name);

}  // namespace Tarnok
