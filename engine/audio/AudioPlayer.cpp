/*
 * Turns player settings into backend calls, tracking one main voice and a list of one-shot voices.
 * Stop, run on disabling, assignment and destruction, ends them all.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

namespace engine {

AudioPlayer::~AudioPlayer() {
    Stop();
}

// The voice and one-shot list are left empty, so the copy cannot stop sounds the original started.
AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : backend_(other.backend_),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      playOnCreation_(other.playOnCreation_),
      enabled_(other.enabled_) {
}

AudioPlayer& AudioPlayer::operator=(const AudioPlayer& other) {
    if (this == &other) return *this;
    // Must precede the change of backend, because the voice ids belong to the old one.
    Stop();
    backend_ = other.backend_;
    clip_ = other.clip_;
    loop_ = other.loop_;
    volume_ = other.volume_;
    playOnCreation_ = other.playOnCreation_;
    enabled_ = other.enabled_;
    return *this;
}

void AudioPlayer::SetClip(const AudioClip& clip) {
    clip_.emplace(clip);
}

void AudioPlayer::ClearClip() {
    clip_.reset();
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // One-shots already sounding keep the volume they started with.
    if (backend_->IsPlaying(voice_) || backend_->IsPaused(voice_)) {
        backend_->SetVolume(voice_, volume_);
    }
}

void AudioPlayer::SetEnabled(bool enabled) {
    // Enabling twice must not restart the clip.
    if (enabled == enabled_) return;
    // Set before Play, which returns early on a disabled player.
    enabled_ = enabled;
    if (!enabled_) {
        Stop();
    } else if (playOnCreation_) {
        Play();
    }
}

void AudioPlayer::Created() {
    if (enabled_ && playOnCreation_) Play();
}

void AudioPlayer::Play() {
    if (!enabled_ || !clip_) return;
    backend_->Stop(voice_);
    voice_ = backend_->Play(*clip_, volume_, loop_);
}

void AudioPlayer::Pause() {
    backend_->Pause(voice_);
    // Drops ended voices first, so only live ones are paused.
    ForgetFinishedOneShots();
    for (VoiceId shot : oneShots_)
        backend_->Pause(shot);
}

void AudioPlayer::UnPause() {
    if (!enabled_) return;
    backend_->Resume(voice_);
    ForgetFinishedOneShots();
    for (VoiceId shot : oneShots_)
        backend_->Resume(shot);
}

void AudioPlayer::Stop() {
    backend_->Stop(voice_);
    voice_ = 0;
    for (VoiceId shot : oneShots_)
        backend_->Stop(shot);
    oneShots_.clear();
}

bool AudioPlayer::IsPlaying() const {
    return backend_->IsPlaying(voice_);
}

void AudioPlayer::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!enabled_) return;
    ForgetFinishedOneShots();
    // A volume of 0.5 with scale 0.5 asks for 0.25. Id 0 means nothing started, so nothing is
    // tracked.
    if (const VoiceId shot = backend_->PlayOneShot(clip, volume_ * volumeScale)) {
        oneShots_.push_back(shot);
    }
}

void AudioPlayer::ForgetFinishedOneShots() {
    std::erase_if(oneShots_, [&](VoiceId shot) {
        // Paused voices also report not playing, so both tests are needed to keep them for
        // UnPause.
        return !backend_->IsPlaying(shot) && !backend_->IsPaused(shot);
    });
}

}  // namespace engine
