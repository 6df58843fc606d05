#pragma once
// FrameStepper: the test harness's hand on the frame loop. It runs frames of a set frame time
// (1/60 s unless told otherwise), advances either clock on its own, and reaches the job mode and
// the background scene loads. Game-rule tests drive everything through it:
//
//   engine::Engine engine({.jobMode = engine::JobMode::NextFrame});
//   engine::FrameStepper frames(engine);
//   frames.Step();             // one frame of 1/60 s
//   frames.Step(10);           // ten more
//   frames.RunFor(2.0);        // frames until 2 s of game time have passed
//   frames.StepClocks(0, 0.5); // one frame in which only the real clock moves
//
// Stepping from inside a frame is refused (the engine logs an error).

#include <cstdint>

#include "engine/core/Engine.h"

namespace engine {

class FrameStepper {
public:
    explicit FrameStepper(Engine& engine, double frameTime = 1.0 / 60.0);

    Engine& GetEngine() { return engine_; }
    double FrameTime() const { return frameTime_; }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }

    /// One frame (or `frames` frames) of the set frame time on the real clock; the game clock
    /// moves by that times the time scale.
    void Step(int frames = 1);
    /// One frame in which the game clock moves by `gameDelta` and the real clock by `realDelta`.
    void StepClocks(double gameDelta, double realDelta);
    /// Frames of the set frame time until the game clock has moved by `seconds` (the last one
    /// shortened to land exactly). Returns the number of frames run.
    int RunFor(double seconds);
    /// Same on the real clock.
    int RunRealFor(double seconds);
    /// Steps frames until `condition` holds or `maxFrames` ran; true if it held. With worker
    /// threads, each frame also gives jobs in flight up to 2 ms of wall time to finish: frames
    /// cost next to nothing, and on a busy machine a bare frame count would run out before the
    /// workers had the processor. What the game sees per frame is unchanged.
    template <class Condition>
    bool StepUntil(Condition condition, int maxFrames = 10000);

    void SetTimeScale(float scale) { engine_.Time().SetTimeScale(scale); }
    void SetJobMode(JobMode mode) { engine_.Jobs().SetMode(mode); }
    /// Runs the held jobs now (Manual mode).
    std::size_t RunHeldJobs() { return engine_.Jobs().RunHeld(); }

    /// Takes control of background scene loads (their progress moves only when told).
    void HoldSceneLoads() { engine_.Scenes().SetManualProgress(true); }
    void SetLoadProgress(float progress) { engine_.Scenes().SetLoadProgress(progress); }
    /// Loads finish (0.9) and activation is allowed: the scene changes at the end of the next
    /// frame.
    void ReleaseSceneLoads();

    std::uint64_t FrameCount() const { return engine_.Time().FrameCount(); }

private:
    void GiveWorkersTime();

    Engine& engine_;
    double frameTime_;
};

template <class Condition>
bool FrameStepper::StepUntil(Condition condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
        GiveWorkersTime();
    }
    return condition();
}

/// An engine set up for tests (jobs held until the next frame) together with its stepper:
///   engine::TestEngine t;  t.engine.Scenes().LoadNow("City");  t.frames.Step(60);
struct TestEngine {
    explicit TestEngine(EngineOptions options = {.jobMode = JobMode::NextFrame})
        : engine(options), frames(engine) {}
    Engine engine;
    FrameStepper frames;
};

}  // namespace engine
