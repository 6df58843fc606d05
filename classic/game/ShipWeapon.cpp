/*
 * Fires one gun per Shoot call: flash, pooled bullet and sound are independent, so a missing one
 * leaves the others working. OnFrame later puts the flash out.
 */
#include "classic/game/ShipWeapon.h"

#include "classic/Bullet.h"
#include "classic/DataMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

void ShipWeapon::Shoot() {
    // Counts the call itself, even when no bullet can leave for want of a template or muzzle.
    ++shots_;
    if (engine::GameObject* f = flash.Get()) {
        f->SetActive(true);
        // Started at each shot, so the flash time is measured from the latest one.
        flashTicker_.Start(OwnerEngine().Time());
    }
    engine::GameObject* muzzle = spawn.Get();
    if (const engine::GameObject* templ = bullet.Get(); templ != nullptr && muzzle != nullptr) {
        engine::GameObject* shot =
            Tarnok::PoolMgr::Instance().Get(*templ, muzzle->Position(), muzzle->Rotation());
        if (Bullet* b = shot != nullptr ? shot->Get<Bullet>() : nullptr) {
            // A pooled bullet may carry values from an earlier shot, so it gets this gun's numbers
            // every time.
            b->Init(speed_Bullet, damage_Bullet, distance_Bullet, Object().Handle());
        }
    }
    const int volume = DataMgr::Volume();
    if (engine::AudioPlayerComponent* audio = audioSource.Get(); audio && volume > 0 && clip_Shot) {
        audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
        audio->Player().PlayOneShot(*clip_Shot);
    }
}

void ShipWeapon::OnFrame() {
    if (flashTicker_.Due(OwnerEngine().Time()) > 0) {
        // Stopped after the first tick, making the repeating ticker a one-shot timer.
        flashTicker_.Stop();
        if (engine::GameObject* f = flash.Get()) f->SetActive(false);
    }
}

}  // namespace Classic
