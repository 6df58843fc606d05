#pragma once
// An engine with the services the shell stands on, all in memory or silent (the repository's
// packaged folder, a MemorySettings store, a recording NullAudioBackend), the shell's scenes
// registered but none loaded yet, the UI on a 1920 x 1080 screen and a finger that presses
// controls by name. The menu's run-wide statics start as at app start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/NewDataMgr.h"
#include "shell/scenes/ShellScenes.h"

namespace Tarnok::testing {

class MenuFixture : public ::testing::Test {
protected:
    explicit MenuFixture(bool withShellScenes = true) {
        NewDataMgr::GameModeSelected = 1;
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        settings = &static_cast<engine::MemorySettings&>(
            engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>()));
        audio = &static_cast<engine::NullAudioBackend&>(
            engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>()));
        engine::UiSystem::Of(engine).GetInput().SetScreenSize({1920.0f, 1080.0f});
        if (withShellScenes) RegisterShellScenes(engine);
    }

    /// The first active object called `name`, or null.
    engine::GameObject* Find(std::string_view name) const { return engine.FindObject(name); }
    bool Shown(std::string_view name) const { return Find(name) != nullptr; }
    /// The component T on the active object `name`; fails the test (and stops) without one.
    template <class T>
    T& Part(std::string_view name) const {
        engine::GameObject* object = Find(name);
        T* found = object != nullptr ? object->Get<T>() : nullptr;
        if (found == nullptr) {
            ADD_FAILURE() << "no active " << name << " with that component";
            std::abort();
        }
        return *found;
    }
    /// Click sounds played so far.
    std::size_t Clicks() const {
        return audio->Count(engine::AudioEventKind::OneShot, "2点击音效");
    }

    engine::LogCapture log;
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    engine::MemorySettings* settings = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    engine::UiTestDriver ui{engine};
};

}  // namespace Tarnok::testing
