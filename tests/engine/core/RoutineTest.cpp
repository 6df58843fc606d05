/*
 * Exercises routines, coroutines that a component starts and the engine resumes when their wait
 * ends: when they run, what they can wait on and what ends them. The tests start them on a Probe,
 * step frames by hand, then compare either a shared log, which probe hooks and routine bodies
 * write in turn, or counters passed by reference. Starting a routine runs it to its first wait, so
 * a counter already reads 1 before a frame has passed. Comparisons of single frames depend on
 * emptying the log between steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

class Routines : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose shutdown still writes to it
    Engine engine{{.jobMode = JobMode::NextFrame, .fixedStep = 1.0f}};  // no physics noise
    FrameStepper frames{engine};
    // Needs the finished log and engine, so it must stay declared after them: members are
    // initialised in declaration order.
    Probe* owner = AddProbe(engine, log, "owner");

    // Returns what was logged since the last call and leaves the log empty, so a test can compare
    // one frame at a time.
    HookLog Take() { return std::exchange(log, {}); }
};

Routine Steps(HookLog& log) {
    log.push_back("r.1");
    co_await NextFrame{};
    log.push_back("r.2");
    co_await NextFrame{};
    log.push_back("r.3");
}

TEST_F(Routines, ARoutineRunsToItsFirstWaitAtOnceAndResumesAfterTheFrameSteps) {
    // Drops the lines logged when the fixture added its probe (created and enabled), which would
    // otherwise precede "r.1".
    Take();
    owner->StartRoutine(Steps(log));
    EXPECT_EQ(Take(), (HookLog{"r.1"}));
    frames.Step();
    // "r.2" lies between the frame and after hooks: that is the point in the frame where waiting
    // routines resume.
    EXPECT_EQ(Take(), (HookLog{"owner.start", "owner.frame", "r.2", "owner.after"}));
    frames.Step();
    EXPECT_EQ(Take(), (HookLog{"owner.frame", "r.3", "owner.after"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineStartedInAFrameStepFirstResumesInTheNextFrame) {
    bool started = false;
    owner->onFrame = [&](Probe& self) {
        // The flag keeps later frames from starting a second routine, whose "r.1" would show up in
        // the next comparison.
        if (!started) self.StartRoutine(Steps(log));
        started = true;
    };
    frames.Step();
    // "r.1" runs inside the frame hook, yet "r.2" is absent although this frame's resume point is
    // still to come: a NextFrame wait does not end in the frame it began.
    EXPECT_EQ(Take(), (HookLog{"owner.created", "owner.enabled", "owner.start", "owner.frame",
                               "r.1", "owner.after"}));
    frames.Step();
    EXPECT_EQ(Take(), (HookLog{"owner.frame", "r.2", "owner.after"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(Routines, ARoutineStopsForGoodWhenItsOwnerIsDeactivatedOrDestroyed) {
    int ticks = 0;
    owner->StartRoutine(Forever(ticks));
    frames.Step(2);
    // One tick from the start itself and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    owner->Object().SetActive(false);
    owner->Object().SetActive(true);
    frames.Step(3);
    EXPECT_EQ(ticks, 3) << "a routine does not come back with its owner";

    int other = 0;
    owner->StartRoutine(Forever(other));
    engine.Destroy(&owner->Object());
    frames.Step(2);
    // Only the tick from the start: the destroyed owner's routine is dropped before the next frame
    // could resume it.
    EXPECT_EQ(other, 1);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    int ticks = 0;
    owner->StartRoutine(Forever(ticks));
    owner->SetEnabled(false);
    frames.Step(2);
    // Again 1 + 2 ticks: disabling the component does not end its routines, while deactivating its
    // object does.
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, StopByHandleAndStopAllOnAnOwner) {
    int a = 0;
    int b = 0;
    int c = 0;
    Probe* second = AddProbe(engine, log, "second");
    const RoutineHandle ha = owner->StartRoutine(Forever(a));
    owner->StartRoutine(Forever(b));
    second->StartRoutine(Forever(c));
    frames.Step();
    owner->StopRoutine(ha);
    frames.Step();
    // Routine a ticks at the start and in frame 1, then is stopped. Routine b, on the same owner,
    // also ticks in frame 2, which shows that stopping by handle ends a single routine.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    owner->StopAllRoutines();
    frames.Step();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 4) << "other owners' routines go on";
    EXPECT_FALSE(engine.Routines().IsRunning(ha));
}

// Stores the number of the frame in which the wait ended. The result and engine are references
// kept in the coroutine, so both must still exist when it resumes.
Routine WaitOne(bool real, double seconds, int& resumedInFrame, const Engine& engine) {
    if (real) {
        co_await WaitRealSeconds{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    resumedInFrame = static_cast<int>(engine.Time().FrameCount());
}

// Frames of 1/60 s of real time; the game clock runs at the time scale.
struct WaitCase {
    const char* name;
    bool real;
    double seconds;
    float timeScale;
    // At 60 frames per second, 0.1 s ends in frame 6. One game second at half speed takes two real
    // seconds, so frame 120. The value -1 means the wait did not end within the frames stepped.
    int expectedFrame;
};

TEST_F(Routines, AWaitEndsInTheFirstFrameWhoseClockReachedItsTarget) {
    const WaitCase cases[] = {
        {"game 0.1 s", false, 0.1, 1.0f, 6},
        {"real 0.1 s", true, 0.1, 1.0f, 6},
        {"game 1 s at half speed", false, 1.0, 0.5f, 120},
        {"real 1 s at half speed", true, 1.0, 0.5f, 60},
        {"game 1 s with the game clock stopped", false, 1.0, 0.0f, -1},
        {"real 1 s with the game clock stopped", true, 1.0, 0.0f, 60},
        {"game 0 s: the next frame", false, 0.0, 1.0f, 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case restarts the frame count and both clocks, so the expected
        // frames can be absolute numbers.
        Engine local{{.jobMode = JobMode::Inline}};
        FrameStepper stepper{local};
        stepper.SetTimeScale(c.timeScale);
        Probe* probe = local.CreateObject("o")->Add<Probe>();
        int resumed = -1;
        probe->StartRoutine(WaitOne(c.real, c.seconds, resumed, local));
        // Well past the latest expected frame, 120, so a result still at -1 means the wait really
        // did not end.
        stepper.Step(200);
        EXPECT_EQ(resumed, c.expectedFrame);
    }
}

TEST_F(Routines, TheHarnessAdvancesEitherClockAlone) {
    int gameResumed = -1;
    int realResumed = -1;
    owner->StartRoutine(WaitOne(false, 0.5, gameResumed, engine));
    owner->StartRoutine(WaitOne(true, 0.5, realResumed, engine));
    // The first argument advances the game clock, the second the real clock. Frame 1 therefore
    // ends just the real wait, and frame 2 the game wait.
    frames.StepClocks(0.0, 0.5);
    EXPECT_EQ(realResumed, 1);
    EXPECT_EQ(gameResumed, -1);
    frames.StepClocks(0.5, 0.0);
    EXPECT_EQ(gameResumed, 2);
}

Routine Child(HookLog& log) {
    log.push_back("child.1");
    co_await NextFrame{};
    log.push_back("child.2");
}

Routine Parent(HookLog& log) {
    log.push_back("parent.1");
    co_await Child(log);
    log.push_back("parent.2");
    // The log already holds four lines here in the test's first frame, yet "parent.3" does not
    // follow at once: the wait lasts at least until the next frame.
    co_await WaitUntil{[&log] { return log.size() >= 4; }};
    log.push_back("parent.3");
}

TEST_F(Routines, ANestedRoutineHandsBackToItsParentInTheFrameItEnds) {
    Take();
    owner->StartRoutine(Parent(log));
    EXPECT_EQ(Take(), (HookLog{"parent.1", "child.1"}));
    frames.Step();
    EXPECT_EQ(Take(),
              (HookLog{"owner.start", "owner.frame", "child.2", "parent.2", "owner.after"}));
    // The log was just emptied. When the condition is checked it holds 1, 3 and then 5 lines, as
    // each frame adds one hook line before and one after the check, so the third frame ends the
    // wait.
    frames.Step(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "parent.3"), 1);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine SelfDestruct(Engine& engine, GameObject& object, bool& after) {
    co_await NextFrame{};
    // The running body is not cut off by this call; it continues to the next co_await and is not
    // resumed from there.
    engine.Destroy(&object);
    co_await NextFrame{};
    after = true;
}

TEST_F(Routines, ARoutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
    bool after = false;
    owner->StartRoutine(SelfDestruct(engine, owner->Object(), after));
    frames.Step(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    LogCapture capture;
    int ticks = 0;
    owner->Object().SetActive(false);
    EXPECT_TRUE(owner->StartRoutine(Forever(ticks)).IsEmpty());
    // Still 0, so calling the coroutine function runs none of its body; the first stretch runs
    // when StartRoutine accepts it.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Routine not started: object 'owner' is inactive"));
}

Routine UntilStopped(Probe& owner, bool& after) {
    co_await WaitUntil{[&owner] {
        owner.StopAllRoutines();  // a condition that ends its own routine
        return true;
    }};
    after = true;
}

TEST_F(Routines, AConditionMayStopItsOwnRoutine) {
    bool after = false;
    owner->StartRoutine(UntilStopped(*owner, after));
    frames.Step(2);
    // The condition returned true, but the stop it made takes precedence and the body does not
    // continue.
    EXPECT_FALSE(after);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine WaitForShared(std::shared_ptr<bool> flag, int& resumed) {
    auto raised = [flag] { return *flag; };  // a by-value capture with a destructor: named first
    co_await WaitUntil{raised};
    // Capturing by reference works here because flag is a parameter, stored in the coroutine
    // itself and so alive throughout the wait.
    co_await WaitUntil{[&flag] { return !*flag; }};
    ++resumed;
}

TEST_F(Routines, ConditionsOwningStateAreKeptUntilTheWaitEnds) {
    auto flag = std::make_shared<bool>(false);
    int resumed = 0;
    owner->StartRoutine(WaitForShared(flag, resumed));
    // Three frames with the flag down keep the first wait open. Raising it for one frame ends that
    // wait and begins the second, which the next frame ends once the flag is lowered.
    frames.Step(3);
    *flag = true;
    frames.Step();
    *flag = false;
    frames.Step();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copies are gone, none twice";
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnError) {
    LogCapture capture;
    owner->StartRoutine(Throws());
    // The exception is thrown inside this step and does not leave it; it becomes a log entry
    // naming the component type and object.
    frames.Step();
    EXPECT_EQ(engine.Routines().Count(), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine of Probe on 'owner' threw: boom"));
}

Routine Long(HookLog& log, const char* name, int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    log.push_back(name);
}

// Takes a pointer so that the handle is read when the body runs, which lets a test pass one that
// another routine fills in.
Routine AwaitHandle(HookLog& log, const RoutineHandle* handle, const char* name) {
    co_await *handle;
    log.push_back(name);
}

Routine ParentOf(HookLog& log, RoutineHandle* child) {
    *child = Engine::Current()->StartRoutine(Long(log, "child", 2));
    // Waits on a routine that runs separately, through its handle, unlike the direct co_await of a
    // nested routine. The handle must be stored first, as others wait on it too.
    co_await *child;
    log.push_back("parent");
}

TEST_F(Routines, EveryRoutineAwaitingOneHandleResumes) {
    Take();
    const RoutineHandle target = owner->StartRoutine(Long(log, "target", 2));
    owner->StartRoutine(AwaitHandle(log, &target, "first"));
    owner->StartRoutine(AwaitHandle(log, &target, "second"));
    owner->StartRoutine(AwaitHandle(log, &target, "third"));
    frames.Step(3);
    HookLog seen;
    for (const std::string& line : Take()) {
        // Probe hook lines contain a dot, as in "owner.frame", while the names logged by these
        // routines do not, so this keeps the routines' lines.
        if (line.find('.') == std::string::npos) seen.push_back(line);
    }
    EXPECT_EQ(seen, (HookLog{"target", "first", "second", "third"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, AwaitingAChildsHandleDoesNotTakeTheParentsResume) {
    Take();
    RoutineHandle child;
    owner->StartRoutine(ParentOf(log, &child));
    owner->StartRoutine(AwaitHandle(log, &child, "other"));
    frames.Step(3);
    HookLog seen;
    for (const std::string& line : Take()) {
        if (line.find('.') == std::string::npos) seen.push_back(line);
    }
    EXPECT_EQ(seen, (HookLog{"child", "parent", "other"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, AStoppedWaiterLeavesTheOthersWaiting) {
    Take();
    const RoutineHandle target = owner->StartRoutine(Long(log, "target", 3));
    const RoutineHandle first = owner->StartRoutine(AwaitHandle(log, &target, "first"));
    owner->StartRoutine(AwaitHandle(log, &target, "second"));
    frames.Step();
    engine.Routines().Stop(first);
    // Its slot is reused by a new routine that waits on something else.
    owner->StartRoutine(Long(log, "filler", 5));
    frames.Step(3);
    HookLog seen;
    for (const std::string& line : Take()) {
        if (line.find('.') == std::string::npos) seen.push_back(line);
    }
    // The filler has passed three of its five waits by now, so its name is not expected here.
    EXPECT_EQ(seen, (HookLog{"target", "second"}));
}

}  // namespace
}  // namespace engine::test
