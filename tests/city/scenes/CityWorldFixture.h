#pragma once
// An engine that runs the City scene as the program does, with the in-memory and recording
// services: the repository's content folder, MemorySettings, a NullAudioBackend, the UI on a
// 1920 x 1080 screen, the shell's scenes and the city's registered. Jobs run on the workers
// unless a test picks another mode; LoadCity waits out the staged load.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "city/GameMgr.h"
#include "city/scenes/CityScene.h"
#include "city/scenes/CityTables.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/GameMsg.h"
#include "shell/NewDataMgr.h"
#include "shell/RewardNode.h"
#include "shell/scenes/ShellScenes.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok::testing {

inline std::filesystem::path ContentRoot() {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content";
}

class CityWorld : public ::testing::Test {
protected:
    explicit CityWorld(const std::filesystem::path& content = ContentRoot()) {
        NewDataMgr::GameModeSelected = 1;
        files = &engine.SetService(std::make_unique<engine::PackagedFiles>(content));
        engine.SetService(std::make_unique<engine::Resources>(*files));
        // A returning player who has seen both guides: the guide's tests set them to 1.
        engine::Settings& store =
            engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        store.SetInt("CityGuided", 0);
        store.SetInt("BurstGuided", 0);
        audio = &static_cast<engine::NullAudioBackend&>(
            engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>()));
        engine::UiSystem::Of(engine).GetInput().SetScreenSize({1920.0f, 1080.0f});
        RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
        RegisterShellScenes(engine);
        RegisterCityScenes(engine);
        engine.Jobs().SetMode(engine::JobMode::Workers);
    }
    ~CityWorld() override { GameMsg::Clear(); }

    /// City built directly, then frames until its staged load is done and every building has
    /// its first mesh and collider.
    void LoadCity() { LoadMatch("City"); }

    /// City or Burst built directly, then frames until its staged load is done.
    void LoadMatch(const std::string& scene) {
        engine.Scenes().LoadNow(scene);
        ASSERT_EQ(engine.Scenes().ActiveName(), scene) << engine.Scenes().LastBuildError();
        ASSERT_TRUE(frames.StepUntil([this] { return State("city.loaded") == "true"; }, 2000));
        frames.Step(30);
        // On a busy machine the workers may still be baking: wait for every mesh and collider.
        ASSERT_TRUE(frames.StepUntil(
            [this] {
                for (const Frangor::DynamicVoxelObj* obj :
                     engine.FindAll<Frangor::DynamicVoxelObj>())
                    if (obj->meshRegenerationActive || obj->meshRegenerationRequested ||
                        obj->colliderBakeActive || obj->colliderBakeRequested)
                        return false;
                return true;
            },
            2000));
    }

    /// The component T on the active object `name`; fails the test (and stops) without one.
    template <class T>
    T& Part(std::string_view name) const {
        engine::GameObject* object = engine.FindObject(name);
        T* found = object != nullptr ? object->Get<T>() : nullptr;
        if (found == nullptr) {
            ADD_FAILURE() << "no active " << name << " with that component";
            std::abort();
        }
        return *found;
    }

    /// A line of `level` holding `part` was logged.
    bool Logged(engine::LogLevel level, std::string_view part) const {
        for (const std::string& text : log.Texts(level))
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    /// A published key as text ("" when not published).
    std::string State(const std::string& key) {
        const auto keys = engine::ScenarioState::Of(engine).Collect();
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : engine::ScenarioState::ToText(it->second);
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::FrameStepper frames{engine};
    engine::UiTestDriver ui{engine};
    const engine::PackagedFiles* files = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace Tarnok::testing
