/*
 * Runs one pooled effect from Init to its return to the pool, and builds the template for such
 * effects. Init raises inited and books a real-time timer; Recycle or OnDisabled, whichever comes
 * first, lowers the flag and cancels that timer, so each use ends once. An effect taken from the
 * pool needs Init before Recycle does anything.
 */
#include "city/ExplosionItem.h"

#include "city/CityTables.h"
#include "city/GlobalTool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/NewDataMgr.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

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
    // The timer holds a handle rather than a raw pointer, so a callback that outlives the effect
    // finds nothing and does nothing.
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
    // Lowered before the push: if parking deactivates the object, OnDisabled finds the flag down
    // and returns at once.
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

engine::GameObject* BuildExplosionTemplate(engine::Engine& e, const ProjectileRow& row,
                                           const std::string& name) {
    engine::GameObject* root = e.CreateTemplate(name);
    ExplosionItem* effect = root->Add<ExplosionItem>();
    effect->duration = row.duration;
    engine::BurstView* burst = root->Add<engine::BurstView>();
    // Channels the row leaves out count as 1. A row with only 0.5 and 0.2 starts at (0.5, 0.2, 1,
    // 1) and ends at (0.2, 0.04, 0.05, 0).
    const auto channel = [&row](std::size_t i, float fallback) {
        return i < row.color.size() ? row.color[i] : fallback;
    };
    burst->desc.count = row.particles;
    burst->desc.colorStart = {channel(0, 1.0f), channel(1, 1.0f), channel(2, 1.0f),
                              channel(3, 1.0f)};
    burst->desc.colorEnd = {channel(0, 1.0f) * 0.4f, channel(1, 1.0f) * 0.2f, 0.05f, 0.0f};
    // Blasts with a sound are the big ones: larger, faster sparks than an impact's.
    burst->desc.sizeStart = row.sound ? 0.9f : 0.25f;
    burst->desc.speedMin = row.sound ? 4.0f : 1.5f;
    burst->desc.speedMax = row.sound ? 11.0f : 4.0f;
    effect->burst = burst;
    if (row.sound) {
        engine::AudioPlayerComponent* audio = root->Add<engine::AudioPlayerComponent>();
        const auto& clips = SoundMgr::Instance().SoundDict();
        if (const auto it = clips.find(Sounds::Explosion); it != clips.end())
            audio->Player().SetClip(it->second);
        effect->audioSource = audio;
    }
    return root;
}

}  // namespace Tarnok
