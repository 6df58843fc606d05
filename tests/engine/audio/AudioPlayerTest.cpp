/*
 * Decodes generated WAV clips, then drives AudioPlayer against a backend that logs what it is
 * asked to do instead of being listened to. The player turns its calls into voices and events on
 * the backend, and the tests read both back. Clips end only as the test advances the backend's
 * clock with Update, so timings are exact and nothing waits. Several players can share one
 * backend, and the tests check that each controls just the voices it started.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using testing::ToneClip;

TEST(AudioClip, DecodesItsLengthAndRefusesBytesThatAreNotWav) {
    const AudioClip clip = ToneClip("tone", 0.5f);
    EXPECT_EQ(clip.Name(), "tone");
    EXPECT_NEAR(clip.Length(), 0.5f, 1e-4f);
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_EQ(clip.Channels(), 1);
    // A copy equals its source, but a second clip generated from the same name and samples does
    // not. Equality therefore means the same clip, not the same content.
    const AudioClip copy = clip;
    EXPECT_EQ(copy, clip);
    EXPECT_FALSE(ToneClip("tone", 0.5f) == clip);

    // Twenty bytes end inside the 44-byte WAV header, so decoding has to notice the missing rest.
    ByteBuffer truncated(clip.Bytes().begin(), clip.Bytes().begin() + 20);
    const struct {
        const char* what;
        ByteBuffer bytes;
    } bad[] = {{"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"truncated header", truncated}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromWav("broken", c.bytes));
        // Each refusal logs exactly one error, and that error quotes the clip's name so the bad
        // file can be found.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("\"broken\""), std::string::npos);
    }
}

class AudioPlayerOnNull : public ::testing::Test {
protected:
    // The players are locals of the test bodies and refer to this backend, which as a fixture
    // member outlives them.
    NullAudioBackend backend_;
    AudioClip music_ = ToneClip("music", 2.0f);
    AudioClip click_ = ToneClip("click", 0.1f);
    AudioClip boom_ = ToneClip("boom", 0.5f);
};

TEST_F(AudioPlayerOnNull, PlayPauseUnPauseStopAreRecordedWithClipAndVolume) {
    AudioPlayer player(backend_);
    player.SetClip(music_);
    player.SetLoop(true);
    player.SetVolume(0.5f);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.UnPause();
    EXPECT_TRUE(player.IsPlaying());
    player.SetVolume(2.0f);  // clamped
    EXPECT_EQ(player.Volume(), 1.0f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();  // stopping twice records once

    // The first SetVolume came before Play, with no voice to change, so it logged nothing. The
    // second was clamped to 1.0 and is logged at that value, which Stop then carries too.
    const std::vector<std::pair<AudioEventKind, float>> expected = {
        {AudioEventKind::Play, 0.5f},   {AudioEventKind::Pause, 0.5f},
        {AudioEventKind::Resume, 0.5f}, {AudioEventKind::Volume, 1.0f},
        {AudioEventKind::Stop, 1.0f},
    };
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(backend_.Events().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(backend_.Events()[i].kind, expected[i].first) << i;
        EXPECT_EQ(backend_.Events()[i].volume, expected[i].second) << i;
        EXPECT_EQ(backend_.Events()[i].clip, "music");
    }
    EXPECT_TRUE(backend_.Events()[0].loop);
}

TEST_F(AudioPlayerOnNull, ClipsEndAfterTheirLengthUnlessTheyLoopOrArePaused) {
    AudioPlayer once(backend_);
    once.SetClip(boom_);
    AudioPlayer looping(backend_);
    looping.SetClip(boom_);
    looping.SetLoop(true);
    AudioPlayer paused(backend_);
    paused.SetClip(boom_);
    once.Play();
    looping.Play();
    paused.Play();
    paused.Pause();
    // The clip lasts 0.5 s: at 0.4 s it still sounds, and at 0.6 s the one that does not loop has
    // ended.
    backend_.Update(0.4f);
    EXPECT_TRUE(once.IsPlaying());
    backend_.Update(0.2f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    paused.UnPause();
    EXPECT_TRUE(paused.IsPlaying());  // the paused time did not count
    // The resumed clip still had its full 0.5 s to go, so this step ends it.
    backend_.Update(0.5f);
    EXPECT_FALSE(paused.IsPlaying());
}

TEST_F(AudioPlayerOnNull, PlayRestartsTheClipFromItsBeginning) {
    AudioPlayer player(backend_);
    player.SetClip(boom_);
    player.Play();
    backend_.Update(0.4f);
    // Without a restart the two steps would add up to 0.8 s and end the 0.5 s clip. Restarted, it
    // is at 0.4 s, and the old voice was replaced rather than joined by a second one.
    player.Play();
    backend_.Update(0.4f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(backend_.LiveVoices(), 1u);
}

TEST_F(AudioPlayerOnNull, OneShotsOverlapEachOtherAndTheClip) {
    AudioPlayer player(backend_);
    player.SetClip(music_);
    player.SetVolume(0.8f);
    player.Play();
    player.PlayOneShot(click_);
    player.PlayOneShot(click_, 0.5f);
    player.PlayOneShot(boom_, 0.25f);
    EXPECT_EQ(backend_.LiveVoices(), 4u);
    EXPECT_EQ(backend_.Started(), (std::vector<std::string>{"music", "click", "click", "boom"}));
    // A one-shot's volume is the player's times its own scale: 0.8 * 0.5 = 0.4 here and 0.8 * 0.25
    // = 0.2 for the next. Events 0 and 1 are the music and the first click.
    EXPECT_EQ(backend_.Events()[2].volume, 0.4f);
    EXPECT_EQ(backend_.Events()[3].volume, 0.2f);
    EXPECT_EQ(backend_.Count(AudioEventKind::OneShot), 3u);
    EXPECT_EQ(backend_.Count(AudioEventKind::OneShot, "click"), 2u);
    // One-shots do not make the player "playing", and pause and stop reach them.
    AudioPlayer sfx(backend_);
    sfx.PlayOneShot(boom_);
    EXPECT_FALSE(sfx.IsPlaying());
    sfx.Pause();
    EXPECT_EQ(backend_.Count(AudioEventKind::Pause, "boom"), 1u);
    // This ends the music and its three one-shots. The voice left is the paused boom of the other
    // player, since paused voices still count as live.
    player.Stop();
    EXPECT_EQ(backend_.LiveVoices(), 1u);
}

TEST_F(AudioPlayerOnNull, ADisabledPlayerIsSilentAndDisablingStopsEverything) {
    AudioPlayer player(backend_);
    player.SetClip(music_);
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(boom_);
    player.SetEnabled(false);
    EXPECT_EQ(backend_.LiveVoices(), 0u);
    // Clearing the log first means that whatever appears below was caused by a call on the
    // disabled player.
    backend_.ClearEvents();
    player.Play();
    player.PlayOneShot(click_);
    player.UnPause();
    EXPECT_TRUE(backend_.Events().empty());
    player.SetEnabled(true);  // not play-on-creation: stays quiet
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AudioPlayerOnNull, PlayOnCreationPlaysWhenCreatedAndWhenEnabledAgain) {
    AudioPlayer player(backend_);
    player.SetClip(music_);
    player.SetPlayOnCreation(true);
    player.Created();
    EXPECT_TRUE(player.IsPlaying());
    player.SetEnabled(false);
    player.SetEnabled(true);
    EXPECT_TRUE(player.IsPlaying());
    // One play comes from Created and one from being enabled again.
    EXPECT_EQ(backend_.Count(AudioEventKind::Play, "music"), 2u);

    // With no clip set there is nothing to start, and Created has to cope with that.
    AudioPlayer withoutClip(backend_);
    withoutClip.SetPlayOnCreation(true);
    withoutClip.Created();
    EXPECT_FALSE(withoutClip.IsPlaying());
}

TEST_F(AudioPlayerOnNull, ACopyKeepsTheSettingsAndPlaysNothingAndADestroyedPlayerFallsSilent) {
    auto player = std::make_unique<AudioPlayer>(backend_);
    player->SetClip(music_);
    player->SetLoop(true);
    player->SetVolume(0.3f);
    player->Play();
    // The source is playing while it is copied, which shows that the settings are carried over but
    // the voice is not.
    AudioPlayer copy = *player;
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.Clip(), music_);
    EXPECT_TRUE(copy.Loop());
    EXPECT_EQ(copy.Volume(), 0.3f);
    player.reset();
    EXPECT_EQ(backend_.LiveVoices(), 0u);
}

}  // namespace
}  // namespace engine
