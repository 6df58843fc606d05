#pragma once
// The city sandbox's sounds: short effects and the looping background music, obeying the Sound
// and Music switches of NewDataMgr. Menus, weapons, units and effects call it.
//
// The twelve clips of `Sounds` are loaded once from the resources; effects play on the child
// "AudioSfx", music on "AudioBgm". A component on its own object "SoundMgr", made on first use of
// Instance() and kept across scene changes, so the music runs on through scene changes.
//
// OncePlayed rate-limits explosion sounds: set it after playing one, and it clears itself 0.5 s
// later on the real clock (time scaling does not stretch it).

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"

namespace Tarnok {

class SoundMgr final : public engine::ComponentOf<SoundMgr> {
public:
    /// Real seconds after which a set OncePlayed clears itself.
    static constexpr double kOnceSeconds = 0.5;

    /// The service of the running engine; made and initialised on first use (again, if the
    /// last one was destroyed). Its players sound at once, also when it is made by a scene
    /// builder whose objects' hooks have not run yet.
    static SoundMgr& Instance();

    /// Loads the clips of `Sounds` from the engine's Resources (clips that are missing are left
    /// out) and makes the two player objects: "AudioBgm" (loops) and "AudioSfx" (does not).
    void Init();

    /// With Sound on: plays the clip of `name` once on the effects player, over whatever plays
    /// there; a name without clip logs "未找到" + name + "音效". With Sound off: nothing at all.
    void PlayOneShot(std::string_view name);
    /// The same on a given player.
    void PlayOneShot(engine::AudioPlayer& audio, std::string_view name);
    /// With Music on: enables the music player and starts the Bgm clip from its beginning.
    void PlayBgm();
    /// Pauses the music player and disables it.
    void StopBgm();

    static bool OncePlayed();
    /// True also schedules the flag's reset kOnceSeconds later in real time; false clears it.
    static void SetOncePlayed(bool played);

    engine::AudioPlayerComponent* AudioBgm() const { return audioBgm.Get(); }
    engine::AudioPlayerComponent* AudioSfx() const { return audioSfx.Get(); }
    const std::map<std::string, engine::AudioClip, std::less<>>& SoundDict() const {
        return soundDict;
    }

private:
    const engine::AudioClip* Find(std::string_view name) const;

    static inline engine::Ref<SoundMgr> instance;
    std::map<std::string, engine::AudioClip, std::less<>> soundDict;
    bool oncePlayed = false;
    engine::Ref<engine::AudioPlayerComponent> audioBgm;
    engine::Ref<engine::AudioPlayerComponent> audioSfx;
};

}  // namespace Tarnok
