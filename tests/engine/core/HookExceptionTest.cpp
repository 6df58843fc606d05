// One exception out of user code (a hook, a timer, a frame system, a contact hook) is caught
// where the engine called it: logged with the component's type and its object's name, and the
// frame and every later frame go on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"

namespace engine::test {
namespace {

// Throws from the one hook whose name it was given and does nothing in the others, so each failure
// can be tied to a single call by the engine.
class Thrower final : public ComponentOf<Thrower> {
public:
    // The default empty name matches no hook, which gives a component that does not throw.
    explicit Thrower(std::string hook = {}) : in(std::move(hook)) {}
    std::string in;  // the hook that throws
    void Throw(const char* hook) const {
        if (in == hook) throw std::runtime_error(std::string("boom in ") + hook);
    }
    void OnCreated() override { Throw("OnCreated"); }
    void OnEnabled() override { Throw("OnEnabled"); }
    void OnStart() override { Throw("OnStart"); }
    void OnPhysicsStep() override { Throw("OnPhysicsStep"); }
    void OnFrame() override { Throw("OnFrame"); }
    void OnAfterFrame() override { Throw("OnAfterFrame"); }
    void OnDisabled() override { Throw("OnDisabled"); }
    void OnDestroyed() override { Throw("OnDestroyed"); }
    void OnContactEnter(const Contact&) override { Throw("OnContactEnter"); }
};

class Ticker final : public ComponentOf<Ticker> {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// Both texts must stand in the same error line. Found in separate lines, they would not show that
// the message names its source.
bool Mentions(const LogCapture& capture, const std::string& a, const std::string& b) {
    for (const std::string& line : capture.Texts(LogLevel::Error)) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(HookExceptions, AThrowingHookIsLoggedWithItsNamesAndTheFramesGoOn) {
    const char* hooks[] = {"OnCreated",    "OnEnabled",  "OnStart",     "OnPhysicsStep", "OnFrame",
                           "OnAfterFrame", "OnDisabled", "OnDestroyed", "OnContactEnter"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        LogCapture capture;
        // With a physics step as long as one frame, the first frame already has a step. At a
        // longer step the bomb would be destroyed before OnPhysicsStep was called.
        TestEngine t({.jobMode = JobMode::NextFrame, .fixedStep = 1.0f / 60.0f});
        Ticker* ticker = t.engine.CreateObject("Clock")->Add<Ticker>();
        GameObject* bomb = t.engine.CreateObject("Bomb");
        bomb->Add<Thrower>(hook);
        t.frames.Step();
        // No physics collision takes place here, so the contact is handed to the engine directly.
        t.engine.SendContact(bomb->Handle(), ContactKind::ContactEnter, Contact{});
        // Switching off and on calls the disabled and enabled hooks outside a frame, so exceptions
        // must be caught there too.
        bomb->SetActive(false);
        bomb->SetActive(true);
        t.engine.Destroy(bomb);
        t.frames.Step(3);
        // An exception that escaped the frame could leave this flag set.
        EXPECT_FALSE(t.engine.InFrame());
        // One frame plus three: the ticker on another object missed none of them.
        EXPECT_EQ(ticker->frames, 4);
        EXPECT_TRUE(Mentions(capture, "Thrower", "'Bomb'")) << hook;
        EXPECT_TRUE(Mentions(capture, hook, std::string("boom in ") + hook)) << hook;
    }
}

TEST(HookExceptions, TimersAndFrameSystemsThatThrowAreLoggedAndTheQueueGoesOn) {
    LogCapture capture;
    TestEngine t;
    Ticker* ticker = t.engine.CreateObject("Clock")->Add<Ticker>();
    Thrower* owner = t.engine.CreateObject("Owner")->Add<Thrower>();
    int later = 0;
    // The owner is there for its name: the timer's error must say 'Owner', although the exception
    // comes from a lambda and not from the component.
    t.engine.Timers().After(
        0.0, [] { throw std::runtime_error("timer boom"); }, ClockKind::Game, owner);
    // Queued behind the throwing timer, so it shows that the rest of the queue still runs.
    t.engine.Timers().After(0.0, [&] { ++later; });
    int systems = 0;
    // An int is not a std::exception and has no message, so the log can only say "unknown
    // exception".
    t.engine.AddFrameSystem([] { throw 7; });
    t.engine.AddFrameSystem([&] { ++systems; });
    t.frames.Step(2);
    EXPECT_EQ(later, 1);
    // The second system ran in both frames, each time after the first one had thrown.
    EXPECT_EQ(systems, 2);
    EXPECT_EQ(ticker->frames, 2);
    EXPECT_TRUE(Mentions(capture, "timer boom", "'Owner'"));
    EXPECT_TRUE(Mentions(capture, "frame system", "unknown exception"));
}

}  // namespace
}  // namespace engine::test
