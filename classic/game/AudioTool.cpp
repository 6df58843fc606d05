/*
 * Starts a clip when its object is enabled, using the player on the same object if none was
 * assigned.
 */
#include "classic/game/AudioTool.h"

#include "classic/DataMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/GameObject.h"

namespace Classic {

void AudioTool::OnEnabled() {
    if (!audio) audio = Object().Get<engine::AudioPlayerComponent>();
    engine::AudioPlayerComponent* player = audio.Get();
    const int volume = DataMgr::Volume();
    if (!autoPlay || player == nullptr || !clip || volume <= 0) return;
    player->Player().SetClip(*clip);
    // The stored volume is a percentage: 80 plays at 0.8.
    player->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    player->Player().Play();
}

}  // namespace Classic
