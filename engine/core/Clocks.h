#pragma once
// Clocks: the game clock (scaled by the time scale) and the real clock (unscaled), the frame
// times of the current frame and the fixed physics step. Only the frame loop advances them
// (Engine::RunFrame); game rules read them and never the wall clock, so tests are exact.

#include <cstdint>

namespace engine {

enum class ClockKind : std::uint8_t { Game, Real };

class Clocks {
public:
    /// Seconds of game time since the engine started (sum of scaled frame times).
    double GameTime() const { return gameTime_; }
    /// Seconds of real time since the engine started (sum of unscaled frame times).
    double RealTime() const { return realTime_; }
    double Now(ClockKind clock) const { return clock == ClockKind::Game ? gameTime_ : realTime_; }

    /// Scaled frame time; inside a physics step this is the fixed step.
    float DeltaTime() const { return inPhysicsStep_ ? fixedStep_ : frameDelta_; }
    /// Scaled frame time of this frame, also inside a physics step.
    float FrameDeltaTime() const { return frameDelta_; }
    /// Unscaled frame time of this frame.
    float RealDeltaTime() const { return realDelta_; }
    float Delta(ClockKind clock) const {
        return clock == ClockKind::Game ? frameDelta_ : realDelta_;
    }

    /// Game time per real time; 1 by default. The game clock stops at 0.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// Length of one physics step in game seconds (0.02 by default).
    float FixedStep() const { return fixedStep_; }
    void SetFixedStep(float seconds) {
        if (seconds > 0.0f) fixedStep_ = seconds;
    }
    /// At most this many physics steps run in one frame; a longer backlog is dropped.
    int MaxPhysicsSteps() const { return maxPhysicsSteps_; }
    void SetMaxPhysicsSteps(int steps) { maxPhysicsSteps_ = steps < 1 ? 1 : steps; }

    /// Frames begun so far; the first frame is 1 (0 before any frame ran).
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }
    /// Game time the physics steps have caught up to.
    double PhysicsTime() const { return physicsTime_; }

private:
    friend class Engine;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsTime_ = 0.0;
    float frameDelta_ = 0.0f;
    float realDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedStep_ = 0.02f;
    int maxPhysicsSteps_ = 8;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
