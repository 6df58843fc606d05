/*
 * Checks the service that plays the background music and the sound effects. It looks clips up by
 * name and has a looping player for music and another for effects, while the switches in
 * `NewDataMgr` decide whether a request is played. The tests act on either service and then read
 * the events recorded by the silent backend, clearing them first so that only the step of interest
 * is counted. The last two tests cover the flag that limits repeated explosions, which runs out
 * after half a second of real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "shell/NewDataMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {
namespace {

using engine::AudioEventKind;
using engine::LogLevel;

class SoundMgrTest : public testing::ShellFixture {
protected:
    // What an explosion effect that asks for "once" does.
    void OnceExplosion() {
        // A suppressed call returns before setting the flag again, so a steady stream of
        // explosions does not keep extending the silence.
        if (SoundMgr::OncePlayed()) return;
        SoundMgr::Instance().PlayOneShot(Sounds::Explosion);
        SoundMgr::SetOncePlayed(true);
    }
};

TEST_F(SoundMgrTest, MadeOnFirstUseWithEveryClipAndItsTwoPlayersAndKeptAcrossScenes) {
    SoundMgr& sound = SoundMgr::Instance();
    EXPECT_EQ(sound.Object().Name(), "SoundMgr");
    ASSERT_EQ(sound.SoundDict().size(), Sounds::kAll.size());
    for (const Sounds::Entry& entry : Sounds::kAll) {
        SCOPED_TRACE(std::string(entry.name));
        const auto found = sound.SoundDict().find(entry.name);
        ASSERT_NE(found, sound.SoundDict().end());
        // The clip is the resource's file, named after its last path element.
        EXPECT_EQ("Sounds/" + found->second.Name(), entry.resourcePath);
    }
    ASSERT_NE(sound.AudioBgm(), nullptr);
    ASSERT_NE(sound.AudioSfx(), nullptr);
    EXPECT_EQ(sound.AudioBgm()->Object().Name(), "AudioBgm");
    EXPECT_EQ(sound.AudioSfx()->Object().Name(), "AudioSfx");
    EXPECT_EQ(sound.AudioBgm()->Object().Parent(), &sound.Object());
    EXPECT_TRUE(sound.AudioBgm()->Player().Loop());
    EXPECT_FALSE(sound.AudioSfx()->Player().Loop());
    EXPECT_FALSE(sound.AudioBgm()->Player().IsPlaying()) << "music waits to be started";
    EXPECT_TRUE(audio->Events().empty());

    sound.PlayBgm();
    ChangeScene("B");
    EXPECT_EQ(&SoundMgr::Instance(), &sound);
    EXPECT_TRUE(sound.AudioBgm()->Player().IsPlaying()) << "the music runs on across scenes";
    // Still one start in all: had the scene change restarted the music, the count would be 2.
    EXPECT_EQ(audio->Count(AudioEventKind::Play), 1u);
}

TEST_F(SoundMgrTest, TheMusicSwitchStopsAndStartsTheMusicAtOnce) {
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlayBgm();
    engine::AudioPlayerComponent& bgm = *sound.AudioBgm();
    ASSERT_TRUE(bgm.Player().IsPlaying());
    ASSERT_EQ(audio->Events().back().kind, AudioEventKind::Play);
    EXPECT_EQ(audio->Events().back().clip, "1背景音乐");
    EXPECT_TRUE(audio->Events().back().loop);

    audio->ClearEvents();
    NewDataMgr::Instance().SetMusic(false);
    EXPECT_FALSE(bgm.Player().IsPlaying());
    EXPECT_FALSE(bgm.Enabled());
    // Switching off is expected to record exactly these two events, in this order, as well as
    // disabling the component.
    ASSERT_EQ(audio->Events().size(), 2u);
    EXPECT_EQ(audio->Events()[0].kind, AudioEventKind::Pause);
    EXPECT_EQ(audio->Events()[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(audio->LiveVoices(), 0u);

    // The request must not enable the component again, nor be kept for later.
    sound.PlayBgm();  // with music off: nothing
    EXPECT_FALSE(bgm.Enabled());
    EXPECT_EQ(audio->Count(AudioEventKind::Play), 0u);

    NewDataMgr::Instance().SetMusic(true);
    EXPECT_TRUE(bgm.Enabled());
    EXPECT_TRUE(bgm.Player().IsPlaying());
    // Events were cleared before switching off, so this single start is the one caused by
    // switching the music back on, without another `PlayBgm`.
    EXPECT_EQ(audio->Started(), std::vector<std::string>{"1背景音乐"});
}

TEST_F(SoundMgrTest, EffectsObeyTheSoundSwitchAndNameMissingClips) {
    const struct {
        bool soundOn;
        std::string_view name;
        std::size_t shots;
        const char* warning;
    } cases[] = {
        {true, Sounds::Click, 1, nullptr},
        {true, "Nope", 0, "未找到Nope音效"},
        {false, Sounds::Click, 0, nullptr},
        {false, "Nope", 0, nullptr},  // off means silent: not even the missing clip is told
    };
    SoundMgr& sound = SoundMgr::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.soundOn ? " on" : " off"));
        // The switch keeps its state between cases, so it is set each time, and before the
        // clearing, so that nothing it may record counts towards the case.
        NewDataMgr::Instance().SetSound(c.soundOn);
        audio->ClearEvents();
        log.Clear();
        sound.PlayOneShot(c.name);
        EXPECT_EQ(audio->Count(AudioEventKind::OneShot), c.shots);
        // The total equals the number of shots, so no other kind of event slipped in.
        EXPECT_EQ(audio->Events().size(), c.shots);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(log.Records().empty());
        }
    }
}

TEST_F(SoundMgrTest, AnEffectAskedForByTheBuilderThatMadeTheServicePlays) {
    // A scene builder is the first to use the service: its players' hooks are still pending.
    engine.Scenes().Register("Loud", [](engine::Engine&) {
        SoundMgr::Instance().PlayOneShot(Sounds::Click);
        SoundMgr::Instance().PlayBgm();
    });
    // The scene is built inside the frame this runs, so both requests are made in the same builder
    // call that creates the service.
    ChangeScene("Loud");
    EXPECT_EQ(audio->Count(AudioEventKind::OneShot), 1u);
    EXPECT_EQ(audio->Count(AudioEventKind::Play), 1u);
    ASSERT_NE(SoundMgr::Instance().AudioBgm(), nullptr);
    EXPECT_TRUE(SoundMgr::Instance().AudioBgm()->Player().IsPlaying());
}

TEST_F(SoundMgrTest, EffectsOverlapAndCanPlayOnAGivenPlayer) {
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlayOneShot(Sounds::WeaponAk);
    sound.PlayOneShot(Sounds::WeaponAk);
    EXPECT_EQ(audio->LiveVoices(), 2u) << "a second shot does not cut the first";

    engine::GameObject* bomb = engine.CreateObject("Bomb");
    auto* own = bomb->Add<engine::AudioPlayerComponent>();
    // The volume set here reappears in the recorded event, which shows that the shot used this
    // player's settings.
    own->Player().SetVolume(0.25f);
    audio->ClearEvents();
    sound.PlayOneShot(own->Player(), Sounds::Explosion);
    ASSERT_EQ(audio->Events().size(), 1u);
    EXPECT_EQ(audio->Events()[0].clip, "9爆炸");
    EXPECT_FLOAT_EQ(audio->Events()[0].volume, 0.25f);
}

TEST_F(SoundMgrTest, MusicWithoutItsClipIsNamedAndNothingPlays) {
    // While this second engine exists, `Instance()` gives a service belonging to it. The empty
    // dictionary below confirms that, since the fixture's engine would have filled it.
    engine::Engine bare({.jobMode = engine::JobMode::NextFrame});  // no resources at all
    engine::LogCapture quiet;
    SoundMgr& sound = SoundMgr::Instance();
    EXPECT_TRUE(sound.SoundDict().empty());
    sound.PlayBgm();
    // Only the last warning is compared, so any given earlier, while the service was being made,
    // do not matter.
    EXPECT_EQ(quiet.Texts(LogLevel::Warning).back(), "未找到Bgm音效");
    EXPECT_FALSE(sound.AudioBgm()->Player().IsPlaying());
}

TEST_F(SoundMgrTest, OnceExplosionsGiveOneSoundPerHalfSecondOfRealTime) {
    // The outcome must be the same at each scale. If the flag ran on scaled time, a scale of 0
    // would never let the second sound through, and at 3 the call after 0.3 s would count as 0.9 s
    // and be heard too early.
    for (const float timeScale : {1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(timeScale);
        frames.SetTimeScale(timeScale);
        // The flag is static, so each pass starts by clearing it explicitly.
        SoundMgr::SetOncePlayed(false);
        frames.Step();
        audio->ClearEvents();

        OnceExplosion();
        frames.RunRealFor(0.3);
        OnceExplosion();  // 0.3 s after the first: silent
        EXPECT_EQ(audio->Count(AudioEventKind::OneShot, "9爆炸"), 1u);
        frames.RunRealFor(0.3);
        OnceExplosion();  // 0.6 s after the first: heard
        EXPECT_EQ(audio->Count(AudioEventKind::OneShot, "9爆炸"), 2u);
        // Outlasts the half second begun by the second sound, so no wait is left over for the next
        // pass.
        frames.RunRealFor(0.6);
    }
}

TEST_F(SoundMgrTest, OncePlayedClearsItselfHalfASecondAfterEachSet) {
    SoundMgr::SetOncePlayed(true);
    // Only the second clock moves: it reaches 0.49 s here, just short of the limit, and 0.51 s
    // after the next step, just past it.
    frames.StepClocks(0.0, 0.49);
    EXPECT_TRUE(SoundMgr::OncePlayed());
    frames.StepClocks(0.0, 0.02);
    EXPECT_FALSE(SoundMgr::OncePlayed());

    SoundMgr::SetOncePlayed(true);
    // Clears a flag raised a moment earlier, with no frame run in between, so the timer cannot be
    // what lowers it.
    SoundMgr::SetOncePlayed(false);
    EXPECT_FALSE(SoundMgr::OncePlayed()) << "false clears at once";
}

}  // namespace
}  // namespace Tarnok
