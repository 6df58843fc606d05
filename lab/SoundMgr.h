#pragma once
// The lab's sound player (Vesko::SoundMgr, not the city's): background music, one-shot effects
// and one long-running effect (the gas of the force and gas tests), obeying the stored switches
// "Music" and "Sound". Every lab class plays its clips here.
//
// The switches are read once per scene from the stored settings (integer, default 1; on only
// when exactly 1: another number, or a value stored with another type, reads off and on as
// below) and written back on change.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"
#include "lab/SceneInstance.h"

namespace engine {
class Resources;
class Settings;
}  // namespace engine

namespace Vesko {

struct SoundClips {
    std::optional<engine::AudioClip> bgm, uiClick, capsuleClick, doorBeginning, doorMetal, hey,
        lever, bars, swoosh, aura, glass, gas, ga;
    /// The 13 names, in field order.
    static constexpr std::array<std::string_view, 13> kNames = {
        "bgm",  "uiClick", "capsuleClick", "doorBeginning", "doorMetal", "hey", "lever",
        "bars", "swoosh",  "aura",         "glass",         "gas",       "ga"};
    /// The clip of a name; null for an unknown name.
    std::optional<engine::AudioClip>* ByName(std::string_view name);
    /// Loads "<folder>/<name>" for every name; returns the names that were missing.
    std::vector<std::string_view> Load(const engine::Resources& resources,
                                       std::string_view folder = "Sounds/Lab");
};

class SoundMgr final : public engine::ComponentOf<SoundMgr>, public SceneInstance<SoundMgr> {
public:
    engine::Ref<engine::AudioPlayerComponent> source_Bgm;
    engine::Ref<engine::AudioPlayerComponent> source_Sfx;
    engine::Ref<engine::AudioPlayerComponent> source_Long;
    SoundClips sounds;

    bool Music();
    /// On plays bgm; off stops the music.
    void SetMusic(bool on);
    bool Sound();
    void SetSound(bool on);
    void PlayBgm(const std::optional<engine::AudioClip>& clip);
    void StopBgm();
    /// Does not restart the clip already set.
    void PlayLong(const std::optional<engine::AudioClip>& clip);
    void StopLong();
    void PlayOneShot(const std::optional<engine::AudioClip>& clip);

    /// The instance's clip `name` played once, when there is an instance (a null-safe shortcut
    /// for every caller).
    static void OneShot(std::string_view name);

    void OnCreated() override { Claim(*this); }

private:
    engine::Settings* Store();
    int music_ = -1;
    int sound_ = -1;
};

}  // namespace Vesko
