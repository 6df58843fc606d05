/*
 * Runs the SDL backend without sound hardware by choosing the driver through SDL_AUDIODRIVER. The
 * variable has to be set before the backend is created, so each test declares its ScopedEnv first,
 * which also makes it the last to be undone. One driver name works and another cannot open, which
 * covers both real playback and the silent fallback. Playback here runs on real time, so the end
 * of a clip is polled for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "AudioTestClips.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using testing::ToneClip;

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, which differs from being set to
        // an empty text; it is then removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Checks the condition every 10 ms and gives up after 5 s. A passing test waits about as long as
// it needs, and a slow machine still gets time.
template <class Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(SdlAudioBackend, PlaysPausesAndStopsVoicesOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    std::unique_ptr<AudioBackend> backend = CreateAudioBackend();
    ASSERT_FALSE(backend->IsSilent()) << backend->Name();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    const AudioClip music = ToneClip("music", 1.0f);
    const AudioClip click = ToneClip("click", 0.05f);
    AudioPlayer player(*backend);
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.UnPause();
    EXPECT_TRUE(player.IsPlaying());

    // More overlapping sounds than the mixer starts with channels.
    std::vector<VoiceId> shots;
    for (int i = 0; i < 40; ++i)
        shots.push_back(backend->PlayOneShot(click, 0.5f));
    for (VoiceId shot : shots)
        EXPECT_NE(shot, 0u);
    // An id of 0 means no voice. Ids must also differ while the shots overlap, or asking about one
    // would answer for another.
    EXPECT_EQ(std::set<VoiceId>(shots.begin(), shots.end()).size(), shots.size());
    EXPECT_TRUE(Eventually([&] { return !backend->IsPlaying(shots.back()); }));
    EXPECT_TRUE(player.IsPlaying());  // the loop goes on

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(SdlAudioBackend, ADeviceThatCannotOpenFallsBackToSilenceWithOneWarning) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    std::unique_ptr<AudioBackend> backend = CreateAudioBackend();
    EXPECT_TRUE(backend->IsSilent());
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning)[0].rfind("Audio: cannot open the sound device (", 0),
              0u);
    // The silent backend still keeps track of voices, so code that asks IsPlaying behaves as
    // usual, and playing adds no further warning.
    AudioPlayer player(*backend);
    player.SetClip(ToneClip("music", 0.2f));
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(SdlAudioBackend, OnlyOneDeviceAtATime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    auto first = CreateAudioBackend();
    auto second = CreateAudioBackend();
    EXPECT_FALSE(first->IsSilent());
    EXPECT_TRUE(second->IsSilent());
    // Releasing the first backend frees the device, so the next one created gets it.
    first.reset();
    EXPECT_FALSE(CreateAudioBackend()->IsSilent());
}

}  // namespace
}  // namespace engine
