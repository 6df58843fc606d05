#pragma once
// An engine with the services the shell stands on, all in memory or silent: the repository's
// packaged folder, a MemorySettings store and a recording NullAudioBackend on the frame clock.
// Two empty scenes, "A" (loaded) and "B", let tests change scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"

namespace Tarnok::testing {

inline std::filesystem::path ContentRoot() {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content";
}

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        const auto& files =
            engine.SetService(std::make_unique<engine::PackagedFiles>(ContentRoot()));
        engine.SetService(std::make_unique<engine::Resources>(files));
        settings = &static_cast<engine::MemorySettings&>(
            engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>()));
        audio = &static_cast<engine::NullAudioBackend&>(
            engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>()));
        engine.Scenes().Register("A", [](engine::Engine&) {});
        engine.Scenes().Register("B", [](engine::Engine&) {});
        engine.Scenes().LoadNow("A");
    }

    /// Requests scene `name` and runs the frame that applies it.
    void ChangeScene(std::string_view name) {
        engine.Scenes().Load(name);
        frames.Step();
    }

    engine::LogCapture log;
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    engine::MemorySettings* settings = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace Tarnok::testing
