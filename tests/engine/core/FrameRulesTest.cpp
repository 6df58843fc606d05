// Frame rules that nothing else pins down: resume order, when timers made inside a frame are
// due, the physics catch-up limit, stale handles and owners, disabled components.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

// Counts its physics steps and frames, and can run one action from inside a frame hook, where
// timers made by user code would be created.
class Stepper final : public ComponentOf<Stepper> {
public:
    int steps = 0;
    int frames = 0;
    std::function<void()> inFrame;
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override {
        ++frames;
        // The exchange empties inFrame before the call, so the action runs in one frame only and
        // may set a new one while it runs.
        if (inFrame) std::exchange(inFrame, nullptr)();
    }
};

// The name is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary string would dangle after the wait. The log is a reference and must outlive the
// routine.
Routine Wake(HookLog& log, std::string name, double seconds) {
    co_await WaitSeconds{seconds};
    log.push_back(name);
}

TEST(FrameRules, RoutinesWokenInOneFrameResumeInStartOrder) {
    TestEngine t;
    HookLog log;
    Probe* owner = t.engine.CreateObject("o")->Add<Probe>();
    // Different waits that all end in the same frame; start order, not wait length, decides.
    owner->StartRoutine(Wake(log, "a", 0.05));
    owner->StartRoutine(Wake(log, "b", 0.01));
    t.engine.StartRoutine(Wake(log, "c", 0.03));
    owner->StartRoutine(Wake(log, "d", 0.0));
    // One frame of 0.1 s passes all four waits, the longest being 0.05 s.
    t.frames.SetFrameTime(0.1);
    t.frames.Step();
    EXPECT_EQ(log, (HookLog{"a", "b", "c", "d"}));
}

TEST(FrameRules, TimersMadeInsideAFrameAreDueFromTheNextFrameOnTheirOwnClock) {
    TestEngine t;
    Stepper* stepper = t.engine.CreateObject("s")->Add<Stepper>();
    int zero = 0;
    std::uint64_t firedIn = 0;
    // Runs in frame 1. A delay of 0 is already due then, so only the rule about timers made inside
    // a frame holds it back until frame 2.
    stepper->inFrame = [&] {
        t.engine.Timers().After(0.0, [&] {
            ++zero;
            firedIn = t.engine.Time().FrameCount();
        });
    };
    t.frames.Step();
    EXPECT_EQ(zero, 0) << "not in the frame that made it";
    t.frames.Step();
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(firedIn, 2u);

    // The clocks drift apart (game time paused), then a real-clock call is made: it is due
    // 0.5 s of real time later, whatever the game clock reads.
    t.frames.SetTimeScale(0.0f);
    // 30 frames at 1/60 s put the real clock 0.5 s ahead of the paused game clock. A due time
    // computed from the wrong clock would show up in the checks below.
    t.frames.Step(30);
    int real = 0;
    t.engine.Timers().After(
        0.5, [&] { ++real; }, ClockKind::Real);
    // 29 frames make about 0.483 s of real time; the 30th reaches 0.5 s.
    t.frames.Step(29);
    EXPECT_EQ(real, 0);
    t.frames.Step();
    EXPECT_EQ(real, 1);
}

TEST(FrameRules, ALongFrameRunsAtMostTheStepLimitOfPhysicsSteps) {
    TestEngine t({.jobMode = JobMode::NextFrame, .fixedStep = 0.02f, .maxPhysicsSteps = 8});
    Stepper* stepper = t.engine.CreateObject("s")->Add<Stepper>();
    t.frames.StepClocks(0.5, 0.5);  // 25 steps behind
    EXPECT_EQ(stepper->steps, 8);
    // Physics time jumps to 0.5 s although only 8 steps of 0.02 s, or 0.16 s, were run.
    EXPECT_NEAR(t.engine.Time().PhysicsTime(), 0.5, 1e-9) << "the backlog is dropped";
    t.frames.StepClocks(0.02, 0.02);
    // One new step is due. Had the 17 skipped steps been kept, this frame would run 8 again and
    // the count would be 16.
    EXPECT_EQ(stepper->steps, 9);
}

Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

TEST(FrameRules, StaleHandlesDoNothingOnceTheirSlotIsReused) {
    TestEngine t;
    Probe* owner = t.engine.CreateObject("o")->Add<Probe>();
    int first = 0;
    int second = 0;
    const TimerHandle stale = t.engine.Timers().After(0.1, [&] { ++first; });
    t.engine.Timers().Cancel(stale);
    t.frames.Step();  // the slot is freed at the end of the frame
    const TimerHandle fresh = t.engine.Timers().After(0.1, [&] { ++second; });
    // With equal indices, the rest of the handle has to tell the old timer from the new one.
    ASSERT_EQ(fresh.index, stale.index) << "the test needs the slot reused";
    t.engine.Timers().Cancel(stale);
    EXPECT_FALSE(t.engine.Timers().IsPending(stale));
    // 10 frames are about 0.167 s, enough for the 0.1 s timer to fire if the stale Cancel left it
    // alone.
    t.frames.Step(10);
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(second, 1);

    // The same check for routines. Forever does not end by itself, so a routine that is no longer
    // running must have been stopped.
    const RoutineHandle old = owner->StartRoutine(Forever());
    owner->StopRoutine(old);
    t.frames.Step();
    const RoutineHandle now = owner->StartRoutine(Forever());
    ASSERT_EQ(now.index, old.index);
    owner->StopRoutine(old);
    EXPECT_FALSE(t.engine.Routines().IsRunning(old));
    EXPECT_TRUE(t.engine.Routines().IsRunning(now));
}

TEST(FrameRules, CancelAllOfAnOwnerLeavesTheOthersCalls) {
    TestEngine t;
    Probe* a = t.engine.CreateObject("a")->Add<Probe>();
    Probe* b = t.engine.CreateObject("b")->Add<Probe>();
    int fromA = 0;
    int fromB = 0;
    t.engine.Timers().After(
        0.1, [&] { ++fromA; }, ClockKind::Game, a);
    t.engine.Timers().Every(
        0.1, [&] { ++fromA; }, ClockKind::Game, a);
    t.engine.Timers().After(
        0.1, [&] { ++fromB; }, ClockKind::Game, b);
    // Has to remove both the single and the repeating call of a, while b's call stays queued.
    t.engine.Timers().CancelAll(a);
    t.frames.Step(10);
    EXPECT_EQ(fromA, 0);
    EXPECT_EQ(fromB, 1);
}

TEST(FrameRules, AStartedButDisabledComponentGetsNoFrameHook) {
    TestEngine t;
    Stepper* stepper = t.engine.CreateObject("s")->Add<Stepper>();
    t.frames.Step(2);
    ASSERT_EQ(stepper->frames, 2);
    stepper->SetEnabled(false);
    t.frames.Step(3);
    EXPECT_EQ(stepper->frames, 2);
    // Two frames of 1/60 s make 0.033 s, which holds one 0.02 s step. The three disabled frames
    // bring the clock to 0.083 s, so steps did fall due without reaching this component.
    EXPECT_EQ(stepper->steps, 1) << "nor a physics step (one ran in the two frames before)";
    stepper->SetEnabled(true);
    t.frames.Step();
    EXPECT_EQ(stepper->frames, 3);
}

}  // namespace
}  // namespace engine::test
