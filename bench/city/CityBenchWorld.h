#pragma once
// The program's services for a headless City run, shared by the city benches: packaged content,
// in-memory settings, silent audio, a 1920 × 1080 screen, the shell's and the city's scenes, jobs
// on worker threads. Loaded() reads the scene's published "city.loaded".

#include <chrono>
#include <filesystem>
#include <memory>

#include "city/scenes/CityScene.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "shell/GameMsg.h"
#include "shell/RewardNode.h"
#include "shell/scenes/ShellScenes.h"

namespace citybench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Wraps the engine's physics step and contact dispatch so that each adds its time to `ms`
/// (the caller zeroes it between frames). `ms` must outlive the engine's frames.
inline void TimePhysicsInto(engine::FrameSlots& slots, double& ms) {
    auto step = slots.stepPhysicsWorld;
    auto contacts = slots.dispatchContacts;
    slots.stepPhysicsWorld = [step, &ms](float dt) {
        const auto t0 = Clock::now();
        if (step) step(dt);
        ms += Ms(Clock::now() - t0);
    };
    slots.dispatchContacts = [contacts, &ms] {
        const auto t0 = Clock::now();
        if (contacts) contacts();
        ms += Ms(Clock::now() - t0);
    };
}

struct World {
    engine::Engine engine;
    engine::FrameStepper frames{engine};
    /// `workers` = 0: one worker per hardware thread.
    explicit World(int workers = 0)
        : engine(engine::EngineOptions{.jobMode = engine::JobMode::Workers, .workers = workers}) {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        engine::UiSystem::Of(engine).GetInput().SetScreenSize({1920.0f, 1080.0f});
        Tarnok::RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
        Tarnok::RegisterShellScenes(engine);
        Tarnok::RegisterCityScenes(engine);
        engine.Jobs().SetMode(engine::JobMode::Workers);
    }
    ~World() { Tarnok::GameMsg::Clear(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    bool Loaded() {
        const auto keys = engine::ScenarioState::Of(engine).Collect();
        const auto it = keys.find("city.loaded");
        return it != keys.end() && engine::ScenarioState::ToText(it->second) == "true";
    }
    double TimedStep() {
        const auto t0 = Clock::now();
        frames.Step();
        return Ms(Clock::now() - t0);
    }
};

}  // namespace citybench
