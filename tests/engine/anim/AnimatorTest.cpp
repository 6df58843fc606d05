/*
 * Drives an Animator through hand-built clips and controllers and checks the state names, node
 * poses and events that come out. A test sets parameters or asks for a fade, advances time with
 * Update, then reads the PoseNodes it passed in and the events its dispatch callback recorded.
 * Parameter changes take effect at a later Update, so the order of set, update and check matters.
 * Most clips have simple keys or constant poses, so that expected values can be worked out by hand
 * from clip time, fade progress and layer weight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseNodes.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using Vec3Key = AnimationClip::Key<glm::vec3>;
using QuatKey = AnimationClip::Key<glm::quat>;

// Turns about the Y axis, with the angle in degrees.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
// Turns about the X axis, which swings limbs forwards and back in the clips below.
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
// Gives the size of the turn without its direction: Pitch(-30) and Pitch(30) both read as 30.
// Checks on swinging limbs therefore need not know which way the limb points at that moment.
float AngleDeg(const glm::quat& q) {
    return glm::degrees(glm::angle(q));
}

// A voxel figure made of parts, and a controller that idles, runs, attacks and dies.
struct Figure {
    // Clips address these nodes by name, so the key tracks in the constructor must use the same
    // spelling.
    PoseNodes nodes{{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}};
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("unit");
    // Counts raised events by function name; reading a name that was never raised gives 0.
    std::map<std::string, int> events;
    Animator animator;

    Figure() {
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        // The first and last keys are equal, so the loop closes without a jump, and the body is
        // highest at 0.5 s.
        idle->AddPositionKeys("Body", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.1f, 0}}, {1.0f, {0, 0, 0}}});
        auto run = std::make_shared<AnimationClip>("Run", 0.5f, true);
        // The legs swing in opposite phase, and each track ends on its starting key so that the
        // loop is seamless.
        run->AddRotationKeys("LegL", {{0.0f, Pitch(-30)}, {0.25f, Pitch(30)}, {0.5f, Pitch(-30)}});
        run->AddRotationKeys("LegR", {{0.0f, Pitch(30)}, {0.25f, Pitch(-30)}, {0.5f, Pitch(30)}});
        auto attack = std::make_shared<AnimationClip>("Attack", 0.6f, false);
        attack->AddRotationKeys("ArmR", {{0.0f, Pitch(0)}, {0.3f, Pitch(-90)}, {0.6f, Pitch(0)}});
        // The damage event sits on the key where the arm is furthest out, halfway through the 0.6
        // s clip.
        attack->AddEvent(0.3f, "AnimationDamageEvent");
        // Dying is procedural: the body tips over and the head shrinks.
        auto die = std::make_shared<AnimationClip>("Die", 1.0f, false);
        // The clip is 1 s long, so t runs from 0 to 1. At t = 1 the body has turned 90 degrees and
        // the head is at scale 0.5, which is the pose held after the end because the clip does not
        // loop.
        die->SetProcedure([](float t, ClipPoseWriter& w) {
            w.SetRotation("Body", glm::angleAxis(glm::radians(90.0f * t), glm::vec3(0, 0, 1)));
            w.SetScale("Head", glm::vec3(1.0f - 0.5f * t));
        });

        controller->AddParameter("Move", AnimParamType::Bool)
            .AddParameter("Attack", AnimParamType::Trigger)
            .AddParameter("Death", AnimParamType::Trigger)
            .AddState(0, "Idle", idle)
            .AddState(0, "Run", run)
            .AddState(0, "Attack", attack)
            .AddState(0, "Die", die)
            .SetDefaultState(0, "Idle");
        // The fields are source state, target state, conditions, optional exit time and fade
        // length in seconds. An empty exit time lets the conditions alone decide when to leave.
        controller->AddTransition(0, {"Idle", "Run", {{"Move", AnimConditionMode::If}}, {}, 0.1f});
        controller->AddTransition(0,
                                  {"Run", "Idle", {{"Move", AnimConditionMode::IfNot}}, {}, 0.1f});
        // A condition that gives just the parameter name uses the default mode, which passes when
        // the trigger or bool is set.
        controller->AddTransition(0, {"Idle", "Attack", {{"Attack"}}, {}, 0.1f});
        // There are no conditions here, so exit time alone starts the way back. It is a fraction
        // of the clip: 0.9 of 0.6 s is 0.54 s, after the damage event at 0.3 s.
        controller->AddTransition(0, {"Attack", "Idle", {}, 0.9f, 0.1f});
        // An empty source name means any state, so death can interrupt idling, running or
        // attacking.
        controller->AddTransition(0, {"", "Die", {{"Death"}}, {}, 0.05f});
        animator.SetController(controller);
        // The callback keeps a pointer to this Figure, so a Figure must stay where it was built
        // and not be copied or moved.
        animator.SetEventDispatch([this](const AnimEvent& e) { ++events[e.function]; });
    }

    // Advances in fixed steps, rounding up to whole ones: 0.5 s at 1/30 s is 15 updates, and 0.25
    // s is 8. The 1e-4 margin stops accumulated float error from adding one more step when the
    // time divides evenly.
    void Run(float seconds, float dt = 1.0f / 30.0f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            animator.Update(dt, nodes);
    }
};

TEST(AnimatorTest, FigureIdlesRunsAttacksAndDies) {
    Figure f;
    // Half a second brings Idle to its middle key, where the body is 0.1 up.
    f.Run(0.5f);
    EXPECT_EQ(f.animator.CurrentState(), "Idle");
    EXPECT_NEAR(f.nodes.Node("Body").position.y, 0.1f, 0.01f);

    f.animator.SetBool("Move", true);
    // Six updates outlast the 0.1 s fade, so Run has become the current state and not just the
    // next one.
    f.Run(0.2f);
    EXPECT_EQ(f.animator.CurrentState(), "Run");
    f.Run(0.25f);
    EXPECT_GT(AngleDeg(f.nodes.Node("LegL").rotation), 10.0f);
    // Leaving Idle returns the body to the rest pose it had before any clip moved it.
    EXPECT_NEAR(f.nodes.Node("Body").position.y, 0.0f, 1e-4f);

    f.animator.SetBool("Move", false);
    // The attack can be entered from Idle alone, so the fade back from Run has to finish before
    // the trigger is set.
    f.Run(0.2f);
    f.animator.SetTrigger("Attack");
    // Covers the 0.1 s fade and goes past the event at 0.3 s, but stops before the exit point at
    // 0.54 s. The arm is on its way back from 90 degrees and still beyond 60.
    f.Run(0.1f + 0.3f);
    EXPECT_EQ(f.animator.CurrentState(), "Attack");
    EXPECT_GT(AngleDeg(f.nodes.Node("ArmR").rotation), 60.0f);
    EXPECT_EQ(f.events["AnimationDamageEvent"], 1);

    f.animator.SetTrigger("Death");
    // Two seconds is well past the 0.05 s fade and the 1 s clip, so the checks read the held final
    // pose.
    f.Run(2.0f);
    EXPECT_EQ(f.animator.CurrentState(), "Die");
    EXPECT_NEAR(AngleDeg(f.nodes.Node("Body").rotation), 90.0f, 0.5f);
    EXPECT_NEAR(f.nodes.Node("Head").scale.x, 0.5f, 1e-3f);
}

TEST(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    Figure f;
    f.Run(0.2f);
    f.animator.SetTrigger("Attack");
    f.animator.Update(1.0f / 30.0f, f.nodes);
    // One update starts the fade but does not complete it: until the 0.1 s are over, Idle stays
    // current and Attack is reported as next.
    EXPECT_TRUE(f.animator.IsInTransition());
    EXPECT_EQ(f.animator.NextState(), "Attack");

    // The attack plays out and hands back to Idle by exit time; the trigger was used up, so the
    // figure stays idle.
    f.Run(3.0f);
    EXPECT_EQ(f.animator.CurrentState(), "Idle");
    EXPECT_EQ(f.events["AnimationDamageEvent"], 1);
    // Idle has no track for ArmR, so the arm must be back at its rest rotation once the attack has
    // faded out.
    EXPECT_NEAR(AngleDeg(f.nodes.Node("ArmR").rotation), 0.0f, 0.01f);

    // A trigger no transition can take yet stays set: while paused nothing moves, and on
    // resuming it fires once.
    f.animator.SetSpeed(0.0f);
    // At speed 0 the updates still run but take no transition, so the trigger must survive a whole
    // second of them unconsumed.
    f.animator.SetTrigger("Attack");
    f.Run(1.0f);
    EXPECT_EQ(f.animator.CurrentState(), "Idle");
    EXPECT_FALSE(f.animator.IsInTransition());
    f.animator.SetSpeed(1.0f);
    f.Run(3.0f);
    // The total rises from 1 to 2: the waiting trigger caused exactly one more attack.
    EXPECT_EQ(f.events["AnimationDamageEvent"], 2);
    EXPECT_EQ(f.animator.CurrentState(), "Idle");

    // A reset trigger fires nothing.
    f.animator.SetTrigger("Attack");
    f.animator.ResetTrigger("Attack");
    f.Run(1.0f);
    EXPECT_EQ(f.events["AnimationDamageEvent"], 2);
}

TEST(AnimatorTest, EventsFireAtTheirTimeOncePerLoopWhateverTheStep) {
    // A 1 s loop with events at its start, inside, and at its very end, played for 10.5 s.
    auto clip = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    // Step carries an integer argument and the other two carry none, which exercises both forms of
    // event.
    clip->AddEvent(0.0f, "Start").AddEvent(0.25f, "Step", 3).AddEvent(1.0f, "End");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(0, "Walk", clip);
    // The steps range from a small part of the loop to several loops: a single update of 3.5 s
    // must raise the events of every pass it covers.
    for (const float dt : {0.1f, 0.35f, 0.75f, 1.5f, 3.5f}) {
        Animator animator(controller);
        std::map<std::string, int> count;
        int lastArg = 0;
        animator.SetEventDispatch([&](const AnimEvent& e) {
            ++count[e.function];
            // The argument is optional, so an event without one leaves the last value in place.
            if (e.intArg) lastArg = *e.intArg;
        });
        PoseNodes nodes;
        // Each step size divides 10.5 s, giving 105, 30, 14, 7 and 3 updates. Rounding keeps a
        // quotient that lands just under a whole number from losing a step.
        const int steps = static_cast<int>(std::lround(10.5f / dt));
        for (int i = 0; i < steps; ++i)
            animator.Update(dt, nodes);
        // Start falls at 0, 1, up to 10 s and Step at 0.25 up to 10.25 s, so both count 11. End
        // falls at 1 up to 10 s and counts 10. Stopping in mid-loop keeps rounding at a loop
        // boundary from changing the counts.
        EXPECT_EQ(count["Start"], 11) << "dt " << dt;
        EXPECT_EQ(count["Step"], 11) << "dt " << dt;
        EXPECT_EQ(count["End"], 10) << "dt " << dt;
        EXPECT_EQ(lastArg, 3);
    }

    // Played once, a clip raises its events once however long it is updated after its end.
    auto once = std::make_shared<AnimationClip>("Reload", 0.8f, false);
    // The later event is added first, so the expected order below shows that events are raised by
    // time and not by the order of adding.
    once->AddEvent(0.8f, "OnAnimationEndedReload").AddEvent(0.2f, "OnSetActiveMagazine");
    auto single = std::make_shared<AnimatorController>();
    single->AddState(0, "Reload", once);
    Animator animator(single);
    std::vector<std::string> order;
    animator.SetEventDispatch([&](const AnimEvent& e) { order.push_back(e.function); });
    PoseNodes nodes;
    // Runs for 5 s, far past the 0.8 s end, to show that a finished clip stays silent.
    for (int i = 0; i < 100; ++i)
        animator.Update(0.05f, nodes);
    EXPECT_EQ(order, (std::vector<std::string>{"OnSetActiveMagazine", "OnAnimationEndedReload"}));
}

TEST(AnimatorTest, CrossFadeBlendsTheTwoPosesAndLayersOverrideByWeight) {
    auto a = std::make_shared<AnimationClip>("A", 1.0f, true);
    // A single key holds its value for the whole clip, so the poses below depend on fade and layer
    // weight but not on clip time.
    a->AddPositionKeys("Arm", {{0.0f, {0, 0, 0}}});
    a->AddRotationKeys("Arm", {{0.0f, Yaw(0)}});
    a->AddScaleKeys("Head", {{0.0f, glm::vec3(2.0f)}});
    auto b = std::make_shared<AnimationClip>("B", 1.0f, true);
    b->AddPositionKeys("Arm", {{0.0f, {2, 0, 0}}});
    b->AddRotationKeys("Arm", {{0.0f, Yaw(90)}});
    auto aim = std::make_shared<AnimationClip>("Aim", 1.0f, true);
    aim->AddPositionKeys("Arm", {{0.0f, {0, 4, 0}}});

    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(0, "A", a).AddState(0, "B", b);
    const int upper = controller->AddLayer("Upper", 0.0f);
    // Rest has no clip and drives no node, so the upper layer has an idle state that leaves the
    // base pose alone.
    controller->AddState(upper, "Rest", nullptr).AddState(upper, "Aim", aim);
    ASSERT_EQ(upper, 1);

    PoseNodes nodes({"Arm", "Head", "Leg"});
    // No clip has a track for Leg, so this position must come through every update unchanged.
    nodes.EditNode("Leg").position = {7, 7, 7};
    Animator animator(controller);
    animator.Update(0.1f, nodes);
    EXPECT_EQ(nodes.Node("Head").scale, glm::vec3(2.0f));

    animator.CrossFade("B", 1.0f);
    // Half of the 1 s fade: x is midway between 0 and 2, yaw midway between 0 and 90, and the head
    // midway between A's scale 2 and its rest scale 1.
    animator.Update(0.5f, nodes);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(nodes.Node("Arm").position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(AngleDeg(nodes.Node("Arm").rotation), 45.0f, 0.01f);
    EXPECT_NEAR(nodes.Node("Head").scale.x, 1.5f, 1e-4f);       // B leaves Head at its rest scale
    EXPECT_EQ(nodes.Node("Leg").position, glm::vec3(7, 7, 7));  // never animated: untouched

    // The fade reaches exactly 1 s here and counts as complete, so B becomes current in this same
    // update.
    animator.Update(0.5f, nodes);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentState(), "B");
    EXPECT_NEAR(nodes.Node("Arm").position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(nodes.Node("Head").scale.x, 1.0f, 1e-4f);

    // A cross-fade into a state on the upper layer: that layer's weight decides how much of it
    // shows, only on the nodes its clip drives.
    animator.SetLayerWeight(upper, 0.5f);
    animator.CrossFade("Aim", 0.2f, upper);
    animator.Update(0.1f, nodes);
    EXPECT_EQ(animator.NextState(upper), "Aim");
    // Aim's height of 4 is scaled by the fade, 0.1 of 0.2 s, and by the layer weight of 0.5, which
    // gives 1.
    EXPECT_NEAR(nodes.Node("Arm").position.y, 4.0f * 0.5f * 0.5f, 1e-4f);
    animator.Update(0.2f, nodes);
    EXPECT_EQ(animator.CurrentState(upper), "Aim");
    EXPECT_NEAR(nodes.Node("Arm").position.y, 2.0f, 1e-4f);
    // Aim's position key has x = 0, and the layer blends the whole vector: half of B's 2 and half
    // of 0 gives 1.
    EXPECT_NEAR(nodes.Node("Arm").position.x, 1.0f, 1e-4f);
    EXPECT_EQ(animator.CurrentState(0), "B");

    // Unknown states and layers are refused with a warning and change nothing.
    LogCapture log;
    // The controller has just layers 0 and 1, so the layer index is refused here; the next call
    // names a state that does not exist.
    animator.CrossFade("Fire", 0.05f, 3);
    animator.CrossFade("Nope", 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(animator.IsInTransition(0));
}

TEST(AnimatorTest, ConditionsOnEachParameterType) {
    auto clip = std::make_shared<AnimationClip>("c", 1.0f, true);
    struct Case {
        const char* what;
        AnimParamType type;
        AnimConditionMode mode;
        float threshold;
        float set;  // value given before the update
        bool fires;
    };
    // The 0.5 against 0.5 row shows that Greater is strict. The bool modes do not compare with a
    // number, so their threshold is left at 0.
    const Case cases[] = {
        {"float greater", AnimParamType::Float, AnimConditionMode::Greater, 0.5f, 0.6f, true},
        {"float not greater", AnimParamType::Float, AnimConditionMode::Greater, 0.5f, 0.5f, false},
        {"float less", AnimParamType::Float, AnimConditionMode::Less, -0.1f, -0.2f, true},
        {"int equals", AnimParamType::Int, AnimConditionMode::Equals, 3.0f, 3.0f, true},
        {"int equals, other value", AnimParamType::Int, AnimConditionMode::Equals, 3.0f, 2.0f,
         false},
        {"int not equal", AnimParamType::Int, AnimConditionMode::NotEqual, 3.0f, 2.0f, true},
        {"bool if not", AnimParamType::Bool, AnimConditionMode::IfNot, 0.0f, 0.0f, true},
        {"bool if, false", AnimParamType::Bool, AnimConditionMode::If, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>();
        // A bool starts as true while both bool rows set false, so neither row can pass unless
        // SetBool really changed the value.
        controller->AddParameter("p", c.type, c.type == AnimParamType::Bool ? 1.0f : 0.0f)
            .AddState(0, "From", clip)
            .AddState(0, "To", clip);
        // With a fade length of 0 the switch completes within the update that takes it, so one
        // Update is enough to see To as the current state.
        controller->AddTransition(0, {"From", "To", {{"p", c.mode, c.threshold}}, {}, 0.0f});
        Animator animator(controller);
        switch (c.type) {
            case AnimParamType::Float:
                animator.SetFloat("p", c.set);
                break;
            case AnimParamType::Int:
                animator.SetInteger("p", static_cast<int>(c.set));
                break;
            default:
                animator.SetBool("p", c.set != 0.0f);
                break;
        }
        PoseNodes nodes;
        animator.Update(0.1f, nodes);
        EXPECT_EQ(animator.CurrentState(), c.fires ? "To" : "From") << c.what;
    }
}

TEST(AnimatorTest, ExitTimeOnALoopIsOfferedOncePerPass) {
    auto loop = std::make_shared<AnimationClip>("Loop", 1.0f, true);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Go", AnimParamType::Bool)
        .AddState(0, "Loop", loop)
        .AddState(0, "Next", loop);
    // Both the bool and the exit time must agree: Go has to be true at the moment when playback
    // crosses 0.5 of a pass.
    controller->AddTransition(0, {"Loop", "Next", {{"Go"}}, 0.5f, 0.0f});
    Animator animator(controller);
    PoseNodes nodes;
    // Go turns true after the exit point of the first pass: the switch waits for the next pass.
    for (int i = 0; i < 6; ++i)
        animator.Update(0.1f, nodes);  // t = 0.6
    // The first crossing, at 0.5 s, has already gone by with Go false; being past the point is not
    // enough.
    animator.SetBool("Go", true);
    for (int i = 0; i < 8; ++i)
        animator.Update(0.1f, nodes);  // t = 1.4
    EXPECT_EQ(animator.CurrentState(), "Loop");
    // Steps from 1.4 to 1.55, clearly across the second exit point at 1.5, instead of landing on
    // it where rounding could decide.
    animator.Update(0.15f, nodes);  // t = 1.55
    EXPECT_EQ(animator.CurrentState(), "Next");
}

TEST(AnimatorTest, FinishClipRaisesTheRestOfItsEventsAndLetsExitTimeFire) {
    Figure f;
    f.animator.SetTrigger("Attack");
    // Five updates, about 0.17 s, finish the 0.1 s fade but stay short of the damage event at 0.3
    // s.
    f.Run(0.15f);
    ASSERT_EQ(f.animator.CurrentState(), "Attack");
    // Raises the remaining event during the call itself: the count is checked before the next
    // Update.
    f.animator.FinishClip();
    EXPECT_EQ(f.events["AnimationDamageEvent"], 1);
    // The clip now stands at its end, past the exit point of 0.9, so the next update begins the
    // fade to Idle.
    f.animator.Update(1.0f / 30.0f, f.nodes);
    EXPECT_EQ(f.animator.NextState(), "Idle");
    f.Run(1.0f);
    EXPECT_EQ(f.events["AnimationDamageEvent"], 1);

    // An event can be raised by name without any clip holding it, and it goes to the same
    // callback.
    f.animator.FireEvent("OnWeaponCanShoot");
    EXPECT_EQ(f.events["OnWeaponCanShoot"], 1);
}

TEST(AnimatorTest, SwappingTheControllerKeepsSharedParametersAndRestartsStates) {
    Figure f;
    f.animator.SetBool("Move", true);
    // Leaves the animator in Run with Move still true, so the swap has both a state to drop and a
    // value to keep.
    f.Run(0.5f);
    ASSERT_EQ(f.animator.CurrentState(), "Run");

    auto clip = std::make_shared<AnimationClip>("Hold", 1.0f, true);
    auto weapon = std::make_shared<AnimatorController>("rifle");
    // Move exists in both controllers and keeps its value, while Horizontal is new and starts from
    // its default of 0.25.
    weapon->AddParameter("Move", AnimParamType::Bool)
        .AddParameter("Horizontal", AnimParamType::Float, 0.25f)
        .AddState(0, "Hold", clip)
        .AddState(0, "Walk", clip);
    weapon->AddTransition(0, {"Hold", "Walk", {{"Move"}}, {}, 0.0f});
    // No default state was set, so the first one added, Hold, is current straight after the swap,
    // before any update.
    f.animator.SetController(weapon);
    EXPECT_EQ(f.animator.Controller(), weapon.get());
    EXPECT_EQ(f.animator.CurrentState(), "Hold");
    EXPECT_TRUE(f.animator.GetBool("Move"));
    EXPECT_EQ(f.animator.GetFloat("Horizontal"), 0.25f);
    // The kept Move is already true, so the first update takes the instant transition to Walk.
    f.animator.Update(0.1f, f.nodes);
    EXPECT_EQ(f.animator.CurrentState(), "Walk");

    // Names the new controller lacks are warned about once each and ignored.
    LogCapture log;
    f.animator.SetTrigger("Attack");
    f.animator.SetTrigger("Attack");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Animator parameter not found: Attack"});
}

}  // namespace
}  // namespace engine
