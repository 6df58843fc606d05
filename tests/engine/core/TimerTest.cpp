/*
 * Drives the engine's timers through a FrameStepper, whose Step advances one sixtieth of a second,
 * so expected calls can be stated as exact frame numbers. Calls are scheduled with After or Every,
 * on the game or the real clock, and fire while frames are stepped. The tests cover due times,
 * catching up, cancelling, and the ends a pending call can meet: its owner's death or a scene
 * change.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"

namespace engine::test {
namespace {

class Owner final : public ComponentOf<Owner> {};

class Timers : public ::testing::Test {
protected:
    Engine engine{{.jobMode = JobMode::Inline}};
    FrameStepper frames{engine};
};

TEST_F(Timers, ADelayedCallFiresInTheFirstFrameItsClockReachedAndOnlyOnce) {
    frames.SetTimeScale(0.5f);
    int gameCalls = 0;
    int realCalls = 0;
    engine.Timers().After(
        0.5, [&] { ++gameCalls; }, ClockKind::Game);
    engine.Timers().After(
        0.5, [&] { ++realCalls; }, ClockKind::Real);
    // The real call is due at frame 30, since 30/60 is 0.5 s. At time scale 0.5 the game clock
    // needs 60 frames for the same delay.
    frames.Step(29);
    EXPECT_EQ(realCalls, 0);
    frames.Step();
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    frames.Step(30);
    EXPECT_EQ(gameCalls, 1);
    frames.Step(100);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_EQ(realCalls, 1);
}

TEST_F(Timers, ARepeatingCallCatchesUpAndStopsWhenCancelled) {
    std::vector<std::uint64_t> frameOfCall;
    const TimerHandle every =
        engine.Timers().Every(0.1, [&] { frameOfCall.push_back(frames.FrameCount()); });
    frames.Step(30);
    EXPECT_EQ(frameOfCall, (std::vector<std::uint64_t>{6, 12, 18, 24, 30}));
    // Thirty frames put the clock at 0.5 s, and this step takes it to 0.85 s, so the calls due at
    // 0.6, 0.7 and 0.8 make 5 + 3 = 8.
    frames.StepClocks(0.35, 0.35);  // a long frame: three periods due at once
    EXPECT_EQ(frameOfCall.size(), 8u);
    engine.Timers().Cancel(every);
    EXPECT_FALSE(engine.Timers().IsPending(every));
    frames.Step(30);
    EXPECT_EQ(frameOfCall.size(), 8u);
}

TEST_F(Timers, CallsOwnedByAComponentDieWithIt) {
    Owner* owner = engine.CreateObject("owner")->Add<Owner>();
    int calls = 0;
    const TimerHandle owned = engine.Timers().After(
        0.1, [&] { ++calls; }, ClockKind::Real, owner);
    engine.Timers().Every(
        0.05, [&] { ++calls; }, ClockKind::Game, owner);
    engine.Destroy(&owner->Object());
    frames.Step(20);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(engine.Timers().IsPending(owned));
    EXPECT_EQ(engine.Timers().PendingCount(), 0u);
}

TEST_F(Timers, ACallMayScheduleAndCancelOthersWhileFiring) {
    std::vector<int> order;
    // Declared before the first lambda, which captures it by reference and reads the handle
    // assigned further down.
    TimerHandle second;
    engine.Timers().After(0.0, [&] {
        order.push_back(1);
        engine.Timers().Cancel(second);
        for (int i = 0; i < 100; ++i)
            engine.Timers().After(0.0, [&] { order.push_back(3); });
    });
    second = engine.Timers().After(0.0, [&] { order.push_back(2); });
    frames.Step();
    EXPECT_EQ(order, (std::vector<int>{1}));
    // The 100 calls made while firing waited for this frame despite their zero delay, giving 1 +
    // 100 entries.
    frames.Step();
    EXPECT_EQ(order.size(), 101u);
}

// Makes a timer capturing `this` from its own hook, with no owner given.
class SelfTimer final : public ComponentOf<SelfTimer> {
public:
    int* fired = nullptr;
    int hits = 0;
    void OnStart() override {
        OwnerEngine().Timers().After(0.5, [this] {
            ++hits;
            ++*fired;
        });
    }
};

TEST_F(Timers, ACallMadeInAHookIsOwnedByThatComponentAndAnUnownedOneEndsAtASceneChange) {
    int fired = 0;
    GameObject* object = engine.CreateObject("Self");
    object->Add<SelfTimer>()->fired = &fired;
    // OnStart runs within this step and leaves one timer pending.
    frames.Step();
    EXPECT_EQ(engine.Timers().PendingCount(), 1u);
    engine.Destroy(object);
    frames.Step(60);  // would call into the freed component
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.Timers().PendingCount(), 0u);

    // Outside every hook a call has no owner: a scene change ends it.
    engine.Scenes().Register("A", [](Engine&) {});
    engine.Scenes().Register("B", [](Engine&) {});
    engine.Scenes().LoadNow("A");
    engine.Timers().After(0.5, [&] { ++fired; });
    engine.Timers().Every(
        0.1, [&] { ++fired; }, ClockKind::Real);
    engine.Scenes().Load("B");
    frames.Step(60);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace engine::test
