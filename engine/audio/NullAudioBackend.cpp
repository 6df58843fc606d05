/*
 * Simulates playback without a device: starting a voice adds it to a list, Update advances its
 * clock, and it leaves the list when stopped or run out. Calls that take effect are also appended
 * to an event log, which Count and Started read. A voice's state is thus its presence in the list
 * plus a paused flag.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::Start(AudioEventKind kind, const AudioClip& clip, float volume,
                                bool loop) {
    // Ids only grow and voices are appended, which keeps the list sorted for the binary search in
    // FindVoice.
    const VoiceId id = nextId_++;
    Voice voice{clip.Name(), clip.Length(), 0.0f, std::clamp(volume, 0.0f, 1.0f), loop, false};
    // Recorded before the voice is moved into the list.
    Record(kind, id, voice);
    voices_.emplace_back(id, std::move(voice));
    return id;
}

namespace {
// The entry of `id` in voices kept in id order, or the end.
template <class Voices>
auto FindVoice(Voices& voices, VoiceId id) {
    // Finds the first id not below the wanted one, which may belong to another voice; hence the
    // equality check after it.
    const auto it = std::lower_bound(voices.begin(), voices.end(), id,
                                     [](const auto& v, VoiceId key) { return v.first < key; });
    return it != voices.end() && it->first == id ? it : voices.end();
}
}  // namespace

NullAudioBackend::Voices::iterator NullAudioBackend::Find(VoiceId voice) {
    return FindVoice(voices_, voice);
}

NullAudioBackend::Voices::const_iterator NullAudioBackend::Find(VoiceId voice) const {
    return FindVoice(voices_, voice);
}

// Removes the voice without logging an event, unlike Stop.
void NullAudioBackend::Finish(VoiceId voice) {
    if (auto it = Find(voice); it != voices_.end()) voices_.erase(it);
}

void NullAudioBackend::Record(AudioEventKind kind, VoiceId id, const Voice& voice) {
    events_.push_back({kind, voice.clip, voice.volume, voice.loop, id});
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    return Start(AudioEventKind::Play, clip, volume, loop);
}

VoiceId NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    return Start(AudioEventKind::OneShot, clip, volume, false);
}

void NullAudioBackend::Pause(VoiceId voice) {
    auto it = Find(voice);
    // Pausing a paused or ended voice logs nothing, so the log holds real changes only.
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    Record(AudioEventKind::Pause, voice, it->second);
}

void NullAudioBackend::Resume(VoiceId voice) {
    auto it = Find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    Record(AudioEventKind::Resume, voice, it->second);
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = Find(voice);
    if (it == voices_.end()) return;
    // Must come before the erase, as it reads the entry.
    Record(AudioEventKind::Stop, voice, it->second);
    voices_.erase(it);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = Find(voice);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    // Logs the clamped volume, not the requested one.
    Record(AudioEventKind::Volume, voice, it->second);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = Find(voice);
    return it != voices_.end() && !it->second.paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = Find(voice);
    return it != voices_.end() && it->second.paused;
}

// A clip of length 1.0 updated by 0.4 each time reaches 0.4, 0.8, then 1.2 and is dropped on the
// third call. Paused voices do not advance, looping ones never run out, and a natural end is not
// logged.
void NullAudioBackend::Update(float realSeconds) {
    std::erase_if(voices_, [realSeconds](auto& entry) {
        Voice& voice = entry.second;
        if (!voice.paused) voice.elapsed += realSeconds;
        return !voice.loop && voice.elapsed >= voice.length;
    });
}

// An empty clip name counts events of that kind for every clip.
std::size_t NullAudioBackend::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(),
        [&](const AudioEvent& e) { return e.kind == kind && (clip.empty() || e.clip == clip); }));
}

// Names come in starting order, repeated for each start, including voices that have since ended.
std::vector<std::string> NullAudioBackend::Started() const {
    std::vector<std::string> names;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::OneShot)
            names.push_back(e.clip);
    }
    return names;
}

}  // namespace engine
