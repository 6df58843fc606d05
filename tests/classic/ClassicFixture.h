#pragma once
// An engine for the classic hub's tests: the repository's packaged folder, an in-memory store, a
// recording audio backend, a fixed date, a scripted random source, the fake native side (it
// records screen notices and holds or answers adverts) and the shell's and classic scenes
// registered, none loaded. The UI is a 1920 x 1080 screen with a finger that presses by name.
// The hand-over statics start as at app start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classic/DataMgr.h"
#include "classic/MainMgr.h"
#include "classic/scenes/ClassicScenes.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/DateProvider.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/Constant.h"
#include "shell/FakeNativeSide.h"
#include "shell/NewDataMgr.h"
#include "shell/RewardNode.h"
#include "shell/scenes/ShellScenes.h"

namespace Classic::testing {

/// Whether a line of `level` containing `part` was logged.
inline bool LogHas(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
    for (const std::string& line : log.Texts(level)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

class ClassicFixture : public ::testing::Test {
protected:
    ClassicFixture() {
        DataMgr::ResetHandOver();
        Tarnok::NewDataMgr::GameModeSelected = 1;
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        settings = &static_cast<engine::MemorySettings&>(
            engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>()));
        audio = &static_cast<engine::NullAudioBackend&>(
            engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>()));
        date = &static_cast<engine::FixedDateProvider&>(engine.SetService<engine::DateProvider>(
            std::make_unique<engine::FixedDateProvider>("2026/12/23")));
        random = &engine.SetService(std::make_unique<engine::Random>(7));
        Tarnok::RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
        side = &static_cast<Tarnok::FakeNativeSide&>(
            Tarnok::NativeSide::Install(engine, std::make_unique<Tarnok::FakeNativeSide>()));
        Tarnok::Constant::Instance().isTest = false;
        engine::UiSystem::Of(engine).GetInput().SetScreenSize({1920.0f, 1080.0f});
        Tarnok::RegisterShellScenes(engine);
        RegisterClassicScenes(engine);
    }
    ~ClassicFixture() override { DataMgr::ResetHandOver(); }

    /// The menu scene with the hub built (hidden).
    MainMgr& MenuScene() {
        engine.Scenes().LoadNow("ChooseScene");
        frames.Step();
        return Hub();
    }
    /// The menu scene with the hub opened the way the menu's button opens it.
    MainMgr& OpenHub() {
        MainMgr& hub = MenuScene();
        EXPECT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
        frames.Step();
        EXPECT_TRUE(ui.Click("ClassicBtn")) << ui.LastProblem();
        frames.Step();
        return hub;
    }
    MainMgr& Hub() const {
        MainMgr* hub = MainMgr::Instance();
        if (hub == nullptr) {
            ADD_FAILURE() << "no hub";
            std::abort();
        }
        return *hub;
    }
    /// Presses a control by name and runs the frame after.
    void Press(std::string_view name) {
        EXPECT_TRUE(ui.Click(name)) << ui.LastProblem();
        frames.Step();
    }
    engine::GameObject* Find(std::string_view name) const { return engine.FindObject(name); }
    bool Shown(std::string_view name) const { return Find(name) != nullptr; }
    std::string TextOf(std::string_view name) const {
        engine::GameObject* object = Find(name);
        const engine::Text* text = object != nullptr ? object->Get<engine::Text>() : nullptr;
        return text != nullptr ? text->text : std::string("<hidden>");
    }
    /// A published key as text ("" when absent).
    std::string State(const std::string& key) {
        const auto keys = engine::ScenarioState::Of(engine).Collect();
        auto it = keys.find(key);
        return it == keys.end() ? std::string() : engine::ScenarioState::ToText(it->second);
    }
    /// The screen notices sent since the last call.
    std::vector<int> Notices() {
        std::vector<int> sent = side->states;
        side->states.clear();
        return sent;
    }

    engine::LogCapture log;
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    engine::MemorySettings* settings = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    engine::FixedDateProvider* date = nullptr;
    engine::Random* random = nullptr;
    Tarnok::FakeNativeSide* side = nullptr;
    engine::UiTestDriver ui{engine};
};

}  // namespace Classic::testing
