#pragma once
// A sound source with settings: a clip, loop, volume, an enabled flag and play-on-creation, with
// Play / Pause / UnPause / Stop for its clip and overlapping one-shots of any clip. Sound services
// keep one per purpose (music, effects); the component wrapper forwards its created / enabled /
// disabled hooks to Created() and SetEnabled(). Plays through an AudioBackend that must outlive it.
//
// Rules: a disabled player plays nothing; disabling stops every sound it started; enabling again
// plays its clip when playOnCreation is set. Play restarts the clip from its beginning. Pause and
// UnPause reach the one-shots too; Stop ends them. IsPlaying speaks of the clip started by Play
// only. A copy has the same settings and plays nothing.

#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioPlayer {
public:
    explicit AudioPlayer(AudioBackend& backend) : backend_(&backend) {}
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer& other);
    AudioPlayer& operator=(const AudioPlayer& other);

    const std::optional<AudioClip>& Clip() const { return clip_; }
    /// Takes effect at the next Play; a sounding clip goes on.
    void SetClip(const AudioClip& clip);
    void ClearClip();
    bool Loop() const { return loop_; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    /// 0..1 (clamped); applies at once to the clip started by Play.
    void SetVolume(float volume);
    bool PlayOnCreation() const { return playOnCreation_; }
    void SetPlayOnCreation(bool play) { playOnCreation_ = play; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// The created hook: plays the clip when playOnCreation is set and the player is enabled.
    void Created();

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// True while the clip started by Play sounds (false when paused or finished).
    bool IsPlaying() const;
    /// Plays `clip` once at Volume() * volumeScale over anything already playing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

private:
    void ForgetFinishedOneShots();

    AudioBackend* backend_;  // not owned
    std::optional<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playOnCreation_ = false;
    bool enabled_ = true;
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
