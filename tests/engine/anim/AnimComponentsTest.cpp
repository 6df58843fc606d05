/*
 * Runs animation clips on small object trees inside a real engine and checks poses, event counts
 * and logs after stepping the frames by known times. Clips move child nodes found by name and
 * raise named events; a receiver on the same object passes these to the handlers registered there,
 * and EventCounter records what arrives. Two players are driven this way: an animator that follows
 * a state controller, and a clip player that runs one clip to its end. The expected poses follow
 * from linear movement between keys, so changing a key or a run time means working out the numbers
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ChildPoseTarget.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"

namespace engine {
namespace {

// A turn about the X axis, given in degrees. The clips turn parts about this one axis, so
// glm::angle gives back the size of the turn without its sign.
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// What a unit's rule component does with animation events: it registers its handlers when it
// is created and counts what reaches them.
class EventCounter final : public ComponentOf<EventCounter> {
public:
    int steps = 0;
    int hits = 0;
    std::vector<int> values;

    // Of() gives the object's receiver and makes one if there is none, so counters on the same
    // object share it. Passing *this as owner ties the handlers to this component: they stop being
    // called once it is destroyed, which matters because the lambdas hold a bare this.
    void OnCreated() override {
        AnimEventReceiver::Of(Object())
            .Add("Step", *this, [this] { ++steps; })
            .Add("AnimationDamageEvent", *this, [this] { ++hits; })
            .Add("Count", *this, [this](int v) { values.push_back(v); });
    }
};

// A figure of parts: Figure > Body > (Arm_L, Arm_R), Figure > Head. Idle (1 s loop) bobs the
// head and swings the left arm and raises "Step" at 0.5 s; Attack (0.5 s) raises the damage
// event at 0.25 s and returns to Idle.
class AnimScene : public ::testing::Test {
protected:
    AnimScene() {
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        // Between keys the value moves linearly: at 0.25 s the head is at 1.1, at 0.5 s at 1.2,
        // and at 0.6 s it is back down to 1.16.
        idle->AddPositionKeys("Head", {{0.0f, {0, 1, 0}}, {0.5f, {0, 1.2f, 0}}, {1.0f, {0, 1, 0}}});
        idle->AddRotationKeys("Body/Arm_L", {{0.0f, Pitch(0)}, {1.0f, Pitch(90)}});
        idle->AddEvent(0.5f, "Step");
        auto attack = std::make_shared<AnimationClip>("Attack", 0.5f, false);
        // This clip names the arm by its own name while Idle uses the full path Body/Arm_L; both
        // forms find the node.
        attack->AddRotationKeys("Arm_R", {{0.0f, Pitch(0)}, {0.25f, Pitch(-90)}, {0.5f, Pitch(0)}});
        attack->AddEvent(0.25f, "AnimationDamageEvent");
        controller->AddParameter("Attack", AnimParamType::Trigger)
            .AddState(0, "Idle", idle)
            .AddState(0, "Attack", attack)
            .SetDefaultState(0, "Idle");
        // The trigger alone takes Idle to Attack. The way back has no condition and waits for
        // normalized time 1, which is 0.5 s into Attack.
        controller->AddTransition(0, {"Idle", "Attack", {{"Attack"}}, {}, 0.0f});
        controller->AddTransition(0, {"Attack", "Idle", {}, 1.0f, 0.0f});
    }

    // The figure's parts under `root` (a scene object or a template).
    void AddParts(GameObject* root) {
        GameObject* body = engine.CreateObject("Body", root);
        // The offsets give each part a rest position different from zero, so a clip that drives
        // only rotation can be seen to leave the position alone.
        engine.CreateObject("Arm_L", body)->SetLocalPosition({-1, 0, 0});
        engine.CreateObject("Arm_R", body)->SetLocalPosition({1, 0, 0});
        engine.CreateObject("Head", root)->SetLocalPosition({0, 1, 0});
    }

    // The counter is added after the animator here but before the clip player in MakeDoor; events
    // arrive in both orders.
    AnimatorComponent* MakeFigure() {
        GameObject* figure = engine.CreateObject("Figure");
        AddParts(figure);
        AnimatorComponent* animator = figure->Add<AnimatorComponent>(controller);
        figure->Add<EventCounter>();
        return animator;
    }

    // The result of FindChild is dereferenced unchecked, so the path must name an existing part.
    static GameObject& Part(AnimatorComponent* a, const char* path) {
        return *a->Object().FindChild(path);
    }
    static EventCounter& Counter(AnimatorComponent* a) { return *a->Object().Get<EventCounter>(); }

    // One controller is shared by the figures of a test. Time, state and triggers belong to each
    // animator, so figures sharing it can be at different points.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("unit");
    Engine engine{{.jobMode = JobMode::NextFrame}};
    // The stepper is built from the engine, so it has to be declared after it.
    FrameStepper frames{engine};
};

TEST_F(AnimScene, AnimatorMovesTheChildNodesOfAFigureByGameFrameTime) {
    AnimatorComponent* animator = MakeFigure();
    frames.RunFor(0.25);
    // A quarter of the loop is half way to the head's key at 0.5 s, hence 1.1, and a quarter of
    // the arm's 90 degrees, hence 22.5. Arm_R has no track in Idle and the root none at all, so
    // both keep their rest values.
    EXPECT_NEAR(Part(animator, "Head").LocalPosition().y, 1.1f, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(Part(animator, "Body/Arm_L").LocalRotation())), 22.5f,
                0.1f);
    EXPECT_EQ(Part(animator, "Body/Arm_L").LocalPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(Part(animator, "Body/Arm_R").LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(animator->Object().LocalPosition(), glm::vec3(0.0f));

    // Game time, not real time, moves it.
    frames.StepClocks(0.0, 0.25);
    EXPECT_NEAR(Part(animator, "Head").LocalPosition().y, 1.1f, 1e-3f);
    frames.StepClocks(0.25, 0.0);
    EXPECT_NEAR(Part(animator, "Head").LocalPosition().y, 1.2f, 1e-3f);
}

// The frame times straddle the event, land on it, or pass over whole loops.
TEST_F(AnimScene, AClipEventReachesTheHandlerExactlyOncePerLoop) {
    // Three seconds hold the event times 0.5, 1.5 and 2.5. With steps of 1.5 the first passes 0.5
    // and lands on 1.5, and the second starts from there; the event at the shared edge must count
    // once, not in both steps or in neither.
    for (const double frameTime : {1.0 / 60.0, 0.1, 0.3, 0.5, 0.75, 1.5}) {
        SCOPED_TRACE(frameTime);
        AnimatorComponent* animator = MakeFigure();
        frames.SetFrameTime(frameTime);
        frames.RunFor(3.0);
        EXPECT_EQ(Counter(animator).steps, 3);
        // Normalized time keeps counting through the loops instead of wrapping, so three loops of
        // one second read 3.
        EXPECT_NEAR(animator->Live().NormalizedTime(), 3.0f, 1e-3f);
        engine.Destroy(&animator->Object());
        // A frame is run after Destroy so that the old figure is gone before the next row builds
        // its own.
        frames.Step();
    }
}

TEST_F(AnimScene, ATriggeredAttackLandsItsDamageEventOnceAndReturnsToIdle) {
    AnimatorComponent* animator = MakeFigure();
    frames.RunFor(0.1);
    animator->Control().SetTrigger("Attack");
    // About 0.4 s into the 0.5 s attack, the event at 0.25 s has passed and the state has not yet
    // ended. The arm is on its way back from 90 degrees, at about 36, which is why it must be
    // below 89.
    frames.RunFor(0.4);
    EXPECT_EQ(animator->Live().CurrentState(), "Attack");
    EXPECT_EQ(Counter(animator).hits, 1);
    EXPECT_LT(glm::degrees(glm::angle(Part(animator, "Body/Arm_R").LocalRotation())), 89.0f);
    frames.RunFor(1.0);
    EXPECT_EQ(animator->Live().CurrentState(), "Idle");
    EXPECT_EQ(Counter(animator).hits, 1);
    EXPECT_NEAR(glm::angle(Part(animator, "Body/Arm_R").LocalRotation()), 0.0f, 1e-3f)
        << "back at rest once no clip drives it";
}

TEST_F(AnimScene, AnimatorStandsStillWhileDisabledOrInactiveAndGoesOnAfterwards) {
    struct Case {
        const char* name;
        std::function<void(AnimatorComponent&, bool)> setOn;
    };
    const Case cases[] = {
        {"component", [](AnimatorComponent& a, bool on) { a.SetEnabled(on); }},
        {"object", [](AnimatorComponent& a, bool on) { a.Object().SetActive(on); }},
        {"parent", [](AnimatorComponent& a, bool on) { a.Object().Parent()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder exists so that the third case has a parent to switch off. Destroying it at
        // the end takes the figure with it.
        GameObject* holder = engine.CreateObject("Holder");
        AnimatorComponent* animator = MakeFigure();
        animator->Object().SetParent(holder, false);
        frames.RunFor(0.25);
        const glm::vec3 head = Part(animator, "Head").LocalPosition();

        c.setOn(*animator, false);
        // Two seconds of running would have passed the Step event twice, so a count of zero and an
        // unchanged time show that nothing ran in the background.
        frames.RunFor(2.0);
        EXPECT_EQ(Part(animator, "Head").LocalPosition(), head);
        EXPECT_EQ(Counter(animator).steps, 0);
        EXPECT_NEAR(animator->Live().NormalizedTime(), 0.25f, 1e-4f);

        c.setOn(*animator, true);
        // The clip goes on from 0.25 s and reaches 0.6 s, passing the event at 0.5 s once. A
        // restart would only reach 0.35 s and raise nothing.
        frames.RunFor(0.35);
        EXPECT_NEAR(Part(animator, "Head").LocalPosition().y, 1.16f, 1e-3f);
        EXPECT_EQ(Counter(animator).steps, 1);
        engine.Destroy(holder);
        frames.Step();
    }
}

// Copies of a template animate their own parts and call their own handlers.
TEST_F(AnimScene, CopiesOfATemplateFigureAnimateAndHandleEventsOnTheirOwn) {
    GameObject* figure = engine.CreateTemplate("Figure");
    AddParts(figure);
    figure->Add<AnimatorComponent>(controller);
    figure->Add<EventCounter>();
    GameObject* first = engine.Instantiate(*figure);
    frames.RunFor(0.25);
    // The second copy starts a quarter of a second later, so the two must show different poses at
    // the same moment. The template itself stays at rest and counts nothing.
    GameObject* second = engine.Instantiate(*figure);
    frames.RunFor(0.6);

    EXPECT_EQ(first->Get<EventCounter>()->steps, 1);
    EXPECT_EQ(second->Get<EventCounter>()->steps, 1);
    EXPECT_EQ(figure->Get<EventCounter>()->steps, 0);
    EXPECT_NEAR(first->FindChild("Head")->LocalPosition().y, 1.06f, 1e-3f);   // at 0.85 s
    EXPECT_NEAR(second->FindChild("Head")->LocalPosition().y, 1.16f, 1e-3f);  // at 0.6 s
    EXPECT_EQ(figure->FindChild("Head")->LocalPosition(), glm::vec3(0, 1, 0));

    // Both copies use the same controller, yet the trigger reaches just the animator it was set
    // on.
    first->Get<AnimatorComponent>()->Control().SetTrigger("Attack");
    frames.RunFor(0.3);
    EXPECT_EQ(first->Get<EventCounter>()->hits, 1);
    EXPECT_EQ(second->Get<EventCounter>()->hits, 0);
}

// A rule test records what the rules ask of the animator and raises events by hand.
TEST_F(AnimScene, ARecorderInTheAnimatorsPlaceRecordsCallsAndStillDeliversEvents) {
    AnimatorComponent* animator = MakeFigure();
    // From here Control() leads to the recorder, while Live() still names the real animator. Rules
    // that go through Control() need no change to be recorded.
    AnimatorRecorder& recorder = animator->UseRecorder();
    EXPECT_EQ(&animator->Control(), &recorder);

    animator->Control().SetTrigger("Attack");
    // The controller has no Move parameter; the recorder keeps the value all the same.
    animator->Control().SetBool("Move", true);
    frames.RunFor(1.0);
    EXPECT_EQ(recorder.Triggers(), (std::vector<std::string>{"Attack"}));
    EXPECT_TRUE(recorder.GetBool("Move"));
    EXPECT_EQ(Part(animator, "Head").LocalPosition(), glm::vec3(0, 1, 0)) << "nothing plays";
    EXPECT_EQ(Counter(animator).steps, 0);

    // FireEvent takes the same way to the handlers as a clip's event, without a clip having to
    // play.
    animator->FireEvent("AnimationDamageEvent");
    animator->FireEvent("Count", 4);
    EXPECT_EQ(Counter(animator).hits, 1);
    EXPECT_EQ(Counter(animator).values, (std::vector<int>{4}));

    animator->StopRecording();
    EXPECT_EQ(&animator->Control(), &animator->Live());
    // The recorded trigger must not be replayed: Attack would fill 0.5 s of this run and leave
    // Idle too short a time to reach its Step event.
    frames.RunFor(0.6);
    EXPECT_EQ(Counter(animator).steps, 1);
}

// Dispatch returns how many handlers it called. Both counters sit on one object and share its
// receiver, so each name reaches two handlers until one owner goes.
TEST_F(AnimScene, HandlersTakeOrDropTheIntAndOnlyLiveOwnersAreCalled) {
    GameObject* object = engine.CreateObject("Unit");
    EventCounter* counter = object->Add<EventCounter>();
    EventCounter* other = object->Add<EventCounter>();  // registers the same names again
    AnimEventReceiver& receiver = *object->Get<AnimEventReceiver>();

    struct Case {
        const char* function;
        std::optional<int> arg;
        int called;
    };
    const Case cases[] = {
        {"Count", 7, 2},
        {"Count", std::nullopt, 2},  // an int handler gets 0
        {"Step", 3, 2},              // a plain handler drops the int
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiver.Dispatch(c.function, c.arg), c.called) << c.function;
    EXPECT_EQ(counter->values, (std::vector<int>{7, 0}));
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(other->steps, 1);

    // No frame is run after Destroy: a destroyed owner is skipped from the very next dispatch.
    // Remove then drops everything the remaining counter had registered, under every name.
    engine.Destroy(other);
    EXPECT_EQ(receiver.Dispatch("Step"), 1);
    EXPECT_EQ(counter->steps, 2);
    receiver.Remove(*counter);
    EXPECT_FALSE(receiver.Has("Step"));

    LogCapture logs;
    // The missing handler is reported on the first dispatch only; the second returns 0 without
    // adding a line to the log.
    EXPECT_EQ(receiver.Dispatch("Step"), 0);
    EXPECT_EQ(receiver.Dispatch("Step"), 0);
    EXPECT_EQ(logs.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animation event 'Step' has no handler on 'Unit'"}));
}

TEST_F(AnimScene, ChildNodesAreFoundByPathOrOwnNameAndKeepTheirIndices) {
    GameObject* figure = engine.CreateObject("Figure");
    AddParts(figure);
    ChildPoseTarget nodes;
    nodes.Collect(*figure);
    struct Lookup {
        const char* name;
        const char* path;  // null: not found
    };
    // The empty name means the figure itself. A bare name finds a part at any depth, but a path
    // must match from parent to child, so Head/Arm_L fails although both parts exist.
    const Lookup lookups[] = {
        {"", ""},
        {"Body", "Body"},
        {"Body/Arm_L", "Body/Arm_L"},
        {"Arm_R", "Body/Arm_R"},
        {"Head", "Head"},
        {"Arm_L/Hand", nullptr},
        {"Head/Arm_L", nullptr},
        {"Tail", nullptr},
    };
    for (const Lookup& l : lookups) {
        const int index = nodes.FindNode(l.name);
        if (l.path == nullptr) {
            EXPECT_EQ(index, -1) << l.name;
        } else {
            EXPECT_EQ(nodes.NodePath(index), l.path) << l.name;
        }
    }

    const int head = nodes.FindNode("Head");
    GameObject* tail = engine.CreateObject("Tail", figure->FindChild("Body"));
    // Collecting again keeps the indices already given out and adds the new part, so an index
    // stored earlier still names the same node.
    nodes.Collect(*figure);
    EXPECT_EQ(nodes.FindNode("Head"), head);
    EXPECT_EQ(nodes.NodePath(nodes.FindNode("Tail")), "Body/Tail");

    const int tailIndex = nodes.FindNode("Tail");
    nodes.SetNode(tailIndex, {{0, 0, -1}, Pitch(10), glm::vec3(2)});
    EXPECT_EQ(tail->LocalPosition(), glm::vec3(0, 0, -1));
    EXPECT_EQ(tail->LocalScale(), glm::vec3(2));
    engine.Destroy(tail);
    // The index of a destroyed part stays usable: reading gives a default pose and writing does
    // nothing.
    EXPECT_EQ(nodes.GetNode(tailIndex), NodePose{});
    nodes.SetNode(tailIndex, {{5, 5, 5}, Pitch(0), glm::vec3(1)});  // ignored, no crash
}

// Takes the engine, the frames and EventCounter from AnimScene but not its controller, since a
// clip player is handed its clips directly.
class DoorScene : public AnimScene {
protected:
    ClipPlayerComponent* MakeDoor() {
        auto open = std::make_shared<AnimationClip>("Open", 1.0f, false);
        open->AddPositionKeys("Panel", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}});
        // The event lies exactly on the clip's last moment, where a player that stops too early
        // would lose it.
        open->AddEvent(1.0f, "Step");
        auto close = std::make_shared<AnimationClip>("Close", 1.0f, false);
        close->AddPositionKeys("Panel", {{0.0f, {2, 0, 0}}, {1.0f, {0, 0, 0}}});
        close->AddEvent(0.5f, "Count", 2);
        GameObject* door = engine.CreateObject("Door");
        engine.CreateObject("Panel", door);
        door->Add<EventCounter>();
        // The order of the list gives the numbers Play(int) takes: 0 is Open, 1 is Close.
        return door->Add<ClipPlayerComponent>(
            std::vector<std::shared_ptr<const AnimationClip>>{open, close});
    }
    static glm::vec3 Panel(ClipPlayerComponent* door) {
        return door->Object().FindChild("Panel")->LocalPosition();
    }
};

TEST_F(DoorScene, AClipPlayerPlaysAClipToItsEndAndStops) {
    ClipPlayerComponent* door = MakeDoor();
    EventCounter& counter = *door->Object().Get<EventCounter>();
    EXPECT_FALSE(door->IsPlaying());
    ASSERT_TRUE(door->Play("Open"));
    EXPECT_TRUE(door->IsPlaying("Open"));
    frames.RunFor(0.5);
    EXPECT_NEAR(Panel(door).x, 1.0f, 1e-3f);
    // Open ends half way through this run. The panel keeps its last pose, and the extra second
    // further down shows that the end event is not raised again.
    frames.RunFor(1.0);
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_EQ(Panel(door), glm::vec3(2, 0, 0));
    EXPECT_EQ(counter.steps, 1) << "the event at the clip's very end";
    frames.RunFor(1.0);
    EXPECT_EQ(counter.steps, 1);

    ASSERT_TRUE(door->Play(1));
    frames.Step();
    // FinishClip raises the events still ahead, here Count at 0.5 s, inside the call itself, so
    // the value is there before another frame runs.
    door->FinishClip();
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_EQ(counter.values, (std::vector<int>{2}));
    frames.Step();
    EXPECT_EQ(Panel(door), glm::vec3(0, 0, 0)) << "the last pose follows at the next frame";

    LogCapture logs;
    EXPECT_FALSE(door->Play("Slam"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

TEST_F(DoorScene, AClipPlayerPausesWithItsObjectAndCopiesPlayOnTheirOwn) {
    ClipPlayerComponent* door = MakeDoor();
    door->Play("Open");
    frames.RunFor(0.5);
    door->Object().SetActive(false);
    frames.RunFor(2.0);
    door->Object().SetActive(true);
    EXPECT_TRUE(door->IsPlaying("Open"));
    EXPECT_NEAR(Panel(door).x, 1.0f, 1e-3f);

    // The door is in the middle of Open when it is copied, but the copy starts stopped.
    ClipPlayerComponent* copy = engine.Instantiate(*door);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPlaying());
    ASSERT_TRUE(copy->Play("Close"));
    // The copy is 0.6 s into Close, at 2 - 1.2 = 0.8, while the door passes the end of Open and
    // stays at 2. The Count event of Close reaches the copy's counter alone.
    frames.RunFor(0.6);
    EXPECT_NEAR(Panel(copy).x, 0.8f, 1e-3f);
    EXPECT_NEAR(Panel(door).x, 2.0f, 1e-3f);
    EXPECT_EQ(copy->Object().Get<EventCounter>()->values, (std::vector<int>{2}));
    EXPECT_EQ(door->Object().Get<EventCounter>()->values, (std::vector<int>{}));
}

TEST_F(AnimScene, AnAnimatorAtSpeedZeroHoldsItsTimePoseAndEvents) {
    AnimatorComponent* animator = MakeFigure();
    frames.RunFor(0.25);
    animator->Control().SetSpeed(0.0f);
    const float time = animator->Live().NormalizedTime();
    const glm::vec3 head = Part(animator, "Head").LocalPosition();
    frames.RunFor(2.0);
    // The time is compared exactly: a speed of zero must add nothing at all, not just a tiny
    // amount. The component stays enabled throughout, unlike in the standstill test above.
    EXPECT_EQ(animator->Live().NormalizedTime(), time);
    EXPECT_EQ(Part(animator, "Head").LocalPosition(), head);
    EXPECT_EQ(Counter(animator).steps, 0);
}

TEST_F(AnimScene, AThrowingEventHandlerIsLoggedAndTheOtherHandlersStillRun) {
    GameObject* object = engine.CreateObject("Unit");
    EventCounter* counter = object->Add<EventCounter>();
    AnimEventReceiver& receiver = *object->Get<AnimEventReceiver>();
    // The throwing handler stands between the counter's own Step handler and one registered after
    // it, so both sides are seen to run. The exception does not leave Dispatch, and the thrower is
    // still counted among the 3.
    receiver.Add("Step", *counter, [] { throw std::runtime_error("bad step"); });
    receiver.Add("Step", *counter, [counter] { counter->hits += 10; });
    LogCapture logs;
    EXPECT_EQ(receiver.Dispatch("Step"), 3);
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(counter->hits, 10);
    EXPECT_EQ(logs.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "animation event 'Step' of EventCounter on 'Unit' threw: bad step"}));
}

TEST_F(AnimScene, HandlersMaySendEventsAndRegisterHandlersWhileOneIsSent) {
    GameObject* object = engine.CreateObject("Unit");
    EventCounter* counter = object->Add<EventCounter>();
    AnimEventReceiver& receiver = *object->Get<AnimEventReceiver>();
    std::vector<std::string> calls;
    // The handler uses its captures again after the nested dispatch and while adding to the list
    // it was called from, so its own closure must stay alive and in place until it returns.
    receiver.Add("Outer", *counter, [&] {
        calls.push_back("outer 1");
        EXPECT_EQ(receiver.Dispatch("Count", 4), 1);
        // The receiver's own buffers grow under the handler that is running.
        for (int i = 0; i < 8; ++i)
            receiver.Add("Outer", *counter, [&calls] { calls.push_back("added"); });
    });
    receiver.Add("Outer", *counter, [&] { calls.push_back("outer 2"); });
    EXPECT_EQ(receiver.Dispatch("Outer"), 2) << "only the handlers there when it was sent";
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 1", "outer 2"}));
    EXPECT_EQ(counter->values, (std::vector<int>{4}));
    calls.clear();
    // Ten are the two first handlers and the eight added during the last send. The outer handler
    // adds eight more this time too, and they again wait for the next one.
    EXPECT_EQ(receiver.Dispatch("Outer"), 10);
    EXPECT_EQ(calls.size(), 10u);
}

TEST_F(AnimScene, EventsOfOneStepAllArriveWhenAHandlerSetsAnotherController) {
    // The only owner of the controller (and its clip) is the animator.
    auto clip = std::make_shared<AnimationClip>("Busy", 1.0f, true);
    clip->AddEvent(0.1f, "Step");
    clip->AddEvent(0.2f, "Count");
    auto own = std::make_shared<AnimatorController>("busy");
    own->AddState(0, "Busy", clip).SetDefaultState(0, "Busy");
    // Giving up this reference and moving the controller below leaves the animator as the sole
    // holder. Replacing the controller while events are being sent would then free the clip they
    // come from, unless the animator keeps it for the rest of the step.
    clip.reset();
    GameObject* figure = engine.CreateObject("Figure");
    AddParts(figure);
    AnimatorComponent* animator = figure->Add<AnimatorComponent>(std::move(own));
    figure->Add<EventCounter>();
    // This handler joins the counter's own Step handler and swaps the controller between the
    // events at 0.1 s and 0.2 s. The single frame of 0.3 s passes both, so Count must still arrive
    // after the swap, with 0 because it carries no int.
    AnimEventReceiver::Of(*figure).Add("Step", *animator,
                                       [&] { animator->Live().SetController(controller); });
    frames.SetFrameTime(0.3);
    frames.Step();
    EXPECT_EQ(Counter(animator).steps, 1);
    EXPECT_EQ(Counter(animator).values, (std::vector<int>{0}))
        << "the second event of the step, from the clip of the controller set aside";
    EXPECT_EQ(animator->Live().Controller(), controller.get());
}

}  // namespace
}  // namespace engine
