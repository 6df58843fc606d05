#pragma once
// The classic games' one sound rule: a player plays at DataMgr::Volume / 100 (times `scale`)
// and stays silent at volume 0. The character, its weapons, the effects and the sandbox units
// play through it.

#include "classic/DataMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"

namespace Classic {

/// Plays `player` (from the start) at Volume / 100 * scale; nothing at volume 0 or without one.
inline void PlayAtVolume(engine::AudioPlayerComponent* player, float scale = 1.0f) {
    if (player == nullptr) return;
    const int volume = DataMgr::Volume();
    if (volume <= 0) {
        player->Player().Stop();
        return;
    }
    player->Player().SetVolume(static_cast<float>(volume) / 100.0f * scale);
    player->Player().Play();
}

inline void StopSound(engine::AudioPlayerComponent* player) {
    if (player != nullptr) player->Player().Stop();
}

}  // namespace Classic
