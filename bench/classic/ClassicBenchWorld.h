#pragma once
// The program's services for a headless classic run, shared by the classic benches: in-memory
// settings and silent audio, and for the real scenes also the packaged content and the shell's
// and the classic scenes registered (none loaded). Logging is captured so the timed frames
// print nothing. Benches add what only they need (a seeded random source, the native side)
// after construction, and hold the world in a function-local static.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "classic/Bullet.h"
#include "classic/scenes/ClassicScenes.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "shell/scenes/ShellScenes.h"

namespace classicbench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// The median of `ms` (reordered; not empty).
inline double Median(std::vector<double>& ms) {
    const auto mid = ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2);
    std::nth_element(ms.begin(), mid, ms.end());
    return *mid;
}

struct World {
    /// Scenes: content and the registered scenes; Bare: settings and audio only, for a world the
    /// bench builds by hand.
    enum class Setup { Scenes, Bare };

    engine::LogCapture quiet;
    engine::Engine engine;
    engine::FrameStepper frames{engine};

    explicit World(engine::JobMode jobs = engine::JobMode::NextFrame, Setup setup = Setup::Scenes)
        : engine(engine::EngineOptions{.jobMode = jobs}) {
        if (setup == Setup::Scenes) {
            const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
                std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
            engine.SetService(std::make_unique<engine::Resources>(files));
        }
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        if (setup == Setup::Scenes) {
            Tarnok::RegisterShellScenes(engine);
            Classic::RegisterClassicScenes(engine);
        }
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// One frame, timed.
    double TimedStep() {
        const auto t0 = Clock::now();
        frames.Step();
        return Ms(Clock::now() - t0);
    }

    /// Classic bullets taken from their pool and not yet back.
    int BulletsInFlight() const {
        int count = 0;
        for (const engine::GameObject* object : engine.Objects()) {
            const Classic::Bullet* round = object->Get<Classic::Bullet>();
            if (round != nullptr && round->inited) ++count;
        }
        return count;
    }
};

}  // namespace classicbench
