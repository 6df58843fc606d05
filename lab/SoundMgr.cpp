/*
 * Plays the lab's clips on three players: looping music, a looping long effect and one-shots. A
 * play call goes ahead when its switch is on, its clip has loaded and its player exists; otherwise
 * it does nothing. The switches are cached in music_ and sound_ on first use, and the setters
 * update that cache before they start or stop a player.
 */
#include "lab/SoundMgr.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"

namespace Vesko {

std::optional<engine::AudioClip>* SoundClips::ByName(std::string_view name) {
    // Entries pair with kNames by position: "hey" is index 5 in both lists. A name added there
    // needs its field at the same index here, or the lookup returns another clip or reads past
    // this array.
    std::optional<engine::AudioClip>* fields[] = {
        &bgm,  &uiClick, &capsuleClick, &doorBeginning, &doorMetal, &hey, &lever,
        &bars, &swoosh,  &aura,         &glass,         &gas,       &ga};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return fields[i];
    return nullptr;
}

std::vector<std::string_view> SoundClips::Load(const engine::Resources& resources,
                                               std::string_view folder) {
    std::vector<std::string_view> missing;
    // The names come from kNames itself, so ByName finds a field for each and its result is
    // dereferenced unchecked. A clip that fails to load leaves its field empty, which the play
    // calls skip.
    for (std::string_view name : kNames) {
        std::string path(folder);
        path += '/';
        path += name;
        *ByName(name) = engine::AudioClip::Load(resources, path);
        if (!*ByName(name)) missing.push_back(name);
    }
    return missing;
}

engine::Settings* SoundMgr::Store() {
    return OwnerEngine().Service<engine::Settings>();
}

bool SoundMgr::Music() {
    // -1 means not read yet. Without a settings store the switch counts as on.
    if (music_ == -1) {
        const engine::Settings* store = Store();
        music_ = store != nullptr ? store->GetInt("Music", 1) : 1;
    }
    return music_ == 1;
}

void SoundMgr::SetMusic(bool on) {
    // Must come before PlayBgm, which asks Music() and would still see the old switch.
    music_ = on ? 1 : 0;
    if (engine::Settings* store = Store()) store->SetInt("Music", music_);
    if (on)
        PlayBgm(sounds.bgm);
    else
        StopBgm();
}

bool SoundMgr::Sound() {
    if (sound_ == -1) {
        const engine::Settings* store = Store();
        sound_ = store != nullptr ? store->GetInt("Sound", 1) : 1;
    }
    return sound_ == 1;
}

void SoundMgr::SetSound(bool on) {
    sound_ = on ? 1 : 0;
    if (engine::Settings* store = Store()) store->SetInt("Sound", sound_);
    if (!on) StopLong();
}

void SoundMgr::PlayBgm(const std::optional<engine::AudioClip>& clip) {
    engine::AudioPlayerComponent* player = source_Bgm.Get();
    if (!Music() || !clip || player == nullptr) return;
    player->SetEnabled(true);
    player->Player().SetLoop(true);
    player->Player().SetClip(*clip);
    player->Player().Play();
}

void SoundMgr::StopBgm() {
    if (engine::AudioPlayerComponent* player = source_Bgm.Get()) {
        player->SetEnabled(false);
        player->Player().ClearClip();
    }
}

void SoundMgr::PlayLong(const std::optional<engine::AudioClip>& clip) {
    engine::AudioPlayerComponent* player = source_Long.Get();
    if (!Sound() || !clip || player == nullptr) return;
    player->SetEnabled(true);
    // StopLong clears the clip, so a call after it does not match here and starts the loop anew.
    if (player->Player().Clip() == clip && player->Player().IsPlaying()) return;
    player->Player().SetLoop(true);
    player->Player().SetClip(*clip);
    player->Player().Play();
}

void SoundMgr::StopLong() {
    if (engine::AudioPlayerComponent* player = source_Long.Get()) {
        player->SetEnabled(false);
        player->Player().ClearClip();
    }
}

void SoundMgr::PlayOneShot(const std::optional<engine::AudioClip>& clip) {
    engine::AudioPlayerComponent* player = source_Sfx.Get();
    if (!Sound() || !clip || player == nullptr) return;
    player->Player().PlayOneShot(*clip, 1.0f);
}

void SoundMgr::OneShot(std::string_view name) {
    SoundMgr* sound = Instance();
    if (sound == nullptr) return;
    if (std::optional<engine::AudioClip>* clip = sound->sounds.ByName(name))
        sound->PlayOneShot(*clip);
}

}  // namespace Vesko
