/*
 * Runs the program's start-up over real settings files in a temporary folder and checks what
 * persists, how an unreadable file is handled and what starting the music reports. One
 * `ProgramRun` stands for one run of the program: building it installs the services and leaving
 * its scope ends it, so two in turn over the same path act as a restart. These runs use a silent
 * backend that records events; the last test asks for the sound device instead and is skipped
 * without one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ShellFixture.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/storage/SqliteSettings.h"
#include "shell/NewDataMgr.h"
#include "shell/ShellServices.h"
#include "shell/SoundMgr.h"
#include "tests/support/TempDir.h"

namespace Tarnok {
namespace {

using engine::LogLevel;

// One run of the program's start-up over a settings file, with a silent recording backend.
struct ProgramRun {
    explicit ProgramRun(const std::filesystem::path& settingsPath) {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The pointer must be taken before the move below, which leaves `backend` empty.
        audio = backend.get();
        InstallShellServices(engine, {.settingsPath = settingsPath,
                                      .contentRoot = testing::ContentRoot(),
                                      .audio = std::move(backend)});
    }
    // Declared before `frames`, which is bound to it: members are built in this order and
    // destroyed in reverse.
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    engine::NullAudioBackend* audio = nullptr;
};

TEST(ShellServices, SettingsWrittenByTheServicesSurviveARestart) {
    // Created before both runs so that it catches messages from either start-up.
    engine::LogCapture log;
    engine::testing::TempDir dir;
    const std::filesystem::path file = dir / "settings.db";
    {
        // The block ends the first run before the second opens the file, so the values read later
        // come from disk and not from the first service's cache.
        ProgramRun first(file);
        NewDataMgr& data = NewDataMgr::Instance();
        data.SetSound(false);
        data.SetMusic(false);
        data.SetCityGuided(false);
        data.SetSelectedData({{{"Tank", true}}});
        first.frames.Step();
    }
    ProgramRun second(file);
    NewDataMgr& data = NewDataMgr::Instance();
    EXPECT_FALSE(data.Sound());
    EXPECT_FALSE(data.Music());
    EXPECT_FALSE(data.CityGuided());
    EXPECT_TRUE(data.BurstGuided()) << "never written: still the default";
    EXPECT_EQ(data.GetSelectedData(), (SandboxSelectedData{{{"Tank", true}}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(ShellServices, ACorruptSettingsFileIsReportedAndStartUpGoesOnWithDefaults) {
    engine::LogCapture log;
    engine::testing::TempDir dir;
    const std::filesystem::path file = dir / "settings.db";
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // start-up opens it.
    std::ofstream(file, std::ios::binary) << "this is not a settings store, just some bytes\n";
    {
        ProgramRun run(file);
        ASSERT_GE(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(file.string()), std::string::npos)
            << log.Texts(LogLevel::Error)[0];
        const auto* store = run.engine.Service<engine::Settings>();
        ASSERT_NE(store, nullptr);

        // `Silent` describes the output, not a refusal: the player runs all the same, as the next
        // check shows.
        EXPECT_EQ(StartBackgroundMusic(run.engine), MusicStart::Silent);
        EXPECT_TRUE(SoundMgr::Instance().AudioBgm()->Player().IsPlaying());
        EXPECT_TRUE(NewDataMgr::Instance().Sound());
        NewDataMgr::Instance().SetBurstGuided(false);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db.corrupt")) << "set aside, not deleted";
    ProgramRun again(file);
    // The switch defaults to on, so off can only be the value written during the previous run.
    EXPECT_FALSE(NewDataMgr::Instance().BurstGuided()) << "the fresh store keeps what is written";
}

TEST(ShellServices, StartingTheMusicSaysWhatCameOfIt) {
    engine::testing::TempDir dir;
    const struct {
        const char* what;
        bool musicOn;
        MusicStart result;
        const char* line;
    } cases[] = {
        {"music on", true, MusicStart::Silent,
         "No sound available: the background music plays silently"},
        {"music off", false, MusicStart::SwitchedOff, "Background music is switched off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // Each case has its own file, so one case's music setting cannot reach the other.
        ProgramRun run(dir / (std::string(c.what) + ".db"));
        // Written to the store before anything has read the switch; a later write would be hidden
        // by the value the service caches.
        run.engine.Service<engine::Settings>()->SetInt("Music", c.musicOn ? 1 : 0);
        EXPECT_EQ(StartBackgroundMusic(run.engine), c.result);
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.line));
        EXPECT_EQ(run.audio->Count(engine::AudioEventKind::Play, "1背景音乐"), c.musicOn ? 1u : 0u);
    }
}

TEST(ShellServices, OnTheSoundDeviceTheMusicIsHeard) {
    engine::testing::TempDir dir;
    engine::LogCapture log;
    engine::Engine engine({.jobMode = engine::JobMode::NextFrame});
    InstallShellServices(
        engine,
        {.settingsPath = dir / "s.db", .contentRoot = testing::ContentRoot(), .audio = nullptr});
    const engine::AudioBackend& device = engine::AudioOf(engine);
    // The skip returns from the test, so the checks below run only when a device can be heard.
    if (device.IsSilent()) GTEST_SKIP() << "no audio device";
    EXPECT_EQ(StartBackgroundMusic(engine), MusicStart::Playing);
    EXPECT_TRUE(SoundMgr::Instance().AudioBgm()->Player().IsPlaying());
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Background music playing on " + std::string(device.Name())));
}

}  // namespace
}  // namespace Tarnok
