/*
 * Drives an engine's frames by hand by turning spans of time into RunFrame calls. The two timed
 * runs read a clock, pick the next advance and repeat until the clock reaches its end. All state
 * but the frame length lives in the engine, so these calls can be mixed freely between frames.
 */
#include "engine/core/FrameStepper.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FrameStepper::FrameStepper(Engine& engine, double frameTime)
    : engine_(engine), frameTime_(frameTime) {
}

void FrameStepper::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.RunFrame(frameTime_);
}

void FrameStepper::StepClocks(double gameDelta, double realDelta) {
    engine_.RunFrame(gameDelta, realDelta);
}

int FrameStepper::RunFor(double seconds) {
    const double scale = engine_.Time().TimeScale();
    // At scale 0 the game clock stands still and the loop would never end.
    if (scale <= 0.0 || seconds <= 0.0) return 0;
    const double end = engine_.Time().GameTime() + seconds;
    int frames = 0;
    // Compare with a little slack so that 60 frames of 1/60 s make exactly one second.
    while (engine_.Time().GameTime() + 1e-9 < end) {
        // With 1/60 s frames at scale 2, RunFor(0.05) advances 1/30 s, then the remaining 1/60 s,
        // whose real advance is 1/120 s.
        const double game = std::min(frameTime_ * scale, end - engine_.Time().GameTime());
        engine_.RunFrame(game, game / scale);
        ++frames;
    }
    return frames;
}

int FrameStepper::RunRealFor(double seconds) {
    if (seconds <= 0.0) return 0;
    const double scale = engine_.Time().TimeScale();
    const double end = engine_.Time().RealTime() + seconds;
    int frames = 0;
    while (engine_.Time().RealTime() + 1e-9 < end) {
        const double real = std::min(frameTime_, end - engine_.Time().RealTime());
        // Works while paused too: scale 0 gives frames with no game time.
        engine_.RunFrame(real * scale, real);
        ++frames;
    }
    return frames;
}

void FrameStepper::GiveWorkersTime() {
    JobSystem& jobs = engine_.Jobs();
    // Sleeping here only helps jobs that run on other threads.
    if (jobs.Mode() != JobMode::Workers) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    while (jobs.InFlight() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void FrameStepper::ReleaseSceneLoads() {
    engine_.Scenes().CompleteLoads();
    engine_.Scenes().AllowActivation();
}

}  // namespace engine
