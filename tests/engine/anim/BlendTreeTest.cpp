// Blend trees (1-D and 2-D weights, shared phase in the animator) and the stock clip library
// with its controllers: clips by name, the melee hit event, terminal death.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/FigureControllers.h"
#include "engine/anim/PoseNodes.h"

namespace engine {
namespace {

// Both keys hold the same height, so Body's y does not depend on the phase. The height of a
// blended pose then shows the weights directly: weights 0.75 and 0.25 on heights 0 and 2 give 0.5.
std::shared_ptr<AnimationClip> Lift(const char* name, float length, float height) {
    auto clip = std::make_shared<AnimationClip>(name, length, true);
    clip->AddPositionKeys("Body", {{0.0f, {0, height, 0}}, {length, {0, height, 0}}});
    return clip;
}

TEST(BlendTree, OneDimensionalWeightsFollowTheThresholds) {
    auto tree = BlendTree::Make1D("Speed");
    // Added out of order: the tree sorts by threshold.
    tree->Add(Lift("Run", 1, 2), 1.0f).Add(Lift("Idle", 1, 0), 0.0f).Add(Lift("Walk", 1, 1), 0.5f);
    struct Case {
        float value;
        // Weights come back in threshold order, not in the order of adding. Values outside the
        // range clamp to the end motion. For 0.9, Run gets (0.9 - 0.5) / (1.0 - 0.5) = 0.8 and
        // Walk the remaining 0.2.
        std::vector<float> weights;  // Idle, Walk, Run
    } cases[] = {{-1.0f, {1, 0, 0}}, {0.0f, {1, 0, 0}},       {0.25f, {0.5f, 0.5f, 0}},
                 {0.5f, {0, 1, 0}},  {0.9f, {0, 0.2f, 0.8f}}, {3.0f, {0, 0, 1}}};
    std::vector<float> w;
    for (const Case& c : cases) {
        tree->Weights({c.value, 0}, w);
        // An assert, because the loop below indexes three entries and must not run on a shorter
        // vector.
        ASSERT_EQ(w.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], c.weights[i], 1e-5f) << "value " << c.value << " motion " << i;
    }
}

TEST(BlendTree, TwoDimensionalWeightsAreExactOnPointsAndSumToOne) {
    auto tree = BlendTree::Make2D("Horizontal", "Vertical");
    tree->Add(Lift("Idle", 1, 0), glm::vec2(0, 0))
        .Add(Lift("Fwd", 1, 1), glm::vec2(0, 1))
        .Add(Lift("Right", 1, 2), glm::vec2(1, 0))
        .Add(Lift("Left", 1, 3), glm::vec2(-1, 0));
    std::vector<float> w;
    // The 2-D weights are read in the order of adding: index 1 is Fwd and index 3 is Left.
    tree->Weights({0, 1}, w);
    EXPECT_NEAR(w[1], 1.0f, 1e-5f);
    tree->Weights({-1, 0}, w);
    EXPECT_NEAR(w[3], 1.0f, 1e-5f);
    // Halfway between Idle at (0, 0) and Fwd at (0, 1), so these two share the weight equally.
    tree->Weights({0, 0.5f}, w);
    EXPECT_NEAR(w[0], 0.5f, 1e-5f);
    EXPECT_NEAR(w[1], 0.5f, 1e-5f);
    // Points between, far outside and on the side with no motion: weights must stay non-negative
    // and sum to 1 even there.
    for (const glm::vec2 p : {glm::vec2(0.3f, 0.7f), glm::vec2(-2, 5), glm::vec2(0.5f, -0.5f)}) {
        tree->Weights(p, w);
        float sum = 0;
        for (float x : w) {
            EXPECT_GE(x, 0.0f);
            sum += x;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
}

TEST(BlendTree, AnimatorMixesThePoseAndSharesOnePhase) {
    auto tree = BlendTree::Make1D("Speed");
    // The lengths differ, 1 s and 3 s, so the cycle length depends on the blend as well as the
    // height does.
    tree->Add(Lift("Slow", 1.0f, 0.0f), 0.0f).Add(Lift("Fast", 3.0f, 2.0f), 1.0f);
    auto controller = std::make_shared<AnimatorController>("blend");
    controller->AddParameter("Speed", AnimParamType::Float);
    controller->AddBlendState(0, "Move", tree);
    Animator animator(controller);
    PoseNodes nodes({"Body"});

    animator.SetFloat("Speed", 0.25f);
    animator.Update(0.1f, nodes);
    EXPECT_NEAR(nodes.Node("Body").position.y, 0.5f, 1e-4f);
    // Cycle length at 0.25: 0.75 × 1 + 0.25 × 3 = 1.5 s; 0.75 s more reaches half a cycle.
    animator.Update(0.65f, nodes);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
    // The weights follow the parameter at once: after a tiny step the pose is already all Fast, at
    // height 2, with no smoothing over time.
    animator.SetFloat("Speed", 1.0f);
    animator.Update(0.0001f, nodes);
    EXPECT_NEAR(nodes.Node("Body").position.y, 2.0f, 1e-4f);
}

TEST(ClipLibrary, EveryRigHasItsClipsByName) {
    // Comparing vectors checks order too, so Names() has to return the names alphabetically, as
    // they are listed here.
    const std::map<FigureRig, std::vector<std::string>> expected = {
        {FigureRig::Humanoid,
         {"Aim", "Attack", "Cough", "Death", "Fire", "Holster", "Hurt", "Idle", "Jump", "Point",
          "Reload", "Run", "Shoot", "Twitch", "Twitch2", "Walk"}},
        {FigureRig::Quadruped,
         {"Attack", "Cough", "Death", "Hurt", "Idle", "Jump", "Run", "Twitch", "Walk"}},
        {FigureRig::Paper,
         {"Attack", "Cough", "Death", "Hurt", "Idle", "Jump", "Point", "Run", "Shoot", "Twitch",
          "Walk"}},
        {FigureRig::Car, {"Death", "Drive", "Idle"}},
    };
    for (const auto& [rig, names] : expected)
        EXPECT_EQ(ClipLibrary::Make(rig)->Names(), names) << static_cast<int>(rig);
    // The Brute rig offers the same set of clip names as the Humanoid one.
    EXPECT_EQ(ClipLibrary::Make(FigureRig::Brute)->Names(),
              ClipLibrary::Make(FigureRig::Humanoid)->Names());
    // Asking for a clip that the rig lacks gives null, so callers have to check.
    EXPECT_EQ(ClipLibrary::Make(FigureRig::Car)->Clip("Walk"), nullptr);
}

PoseNodes BipedNodes() {
    return PoseNodes({"Body", "Torso", "Head", "Arm_L", "Arm_R", "Leg_L", "Leg_R"});
}

TEST(FigureControllers, UnitAttackHitsOnceAtTheHitFrameAndDeathHolds) {
    const auto clips = ClipLibrary::Make(FigureRig::Humanoid);
    Animator animator(MakeUnitController(*clips, UnitControllerStyle::Triggers));
    std::map<std::string, std::vector<int>> events;  // frame numbers
    // The callback captures this counter by reference and the loop below advances it, so each
    // event is filed under the update that raised it.
    int frame = 0;
    animator.SetEventDispatch([&](const AnimEvent& e) { events[e.function].push_back(frame); });
    PoseNodes nodes = BipedNodes();
    animator.SetTrigger("Attack");
    for (frame = 1; frame <= 60; ++frame)
        animator.Update(1.0f / 60.0f, nodes);
    // The hit frame is 0.36 s into the clip, after the swing's start event at 0.25 s.
    ASSERT_EQ(events[clip_events::kDamage].size(), 1u);
    ASSERT_EQ(events[clip_events::kAttack].size(), 1u);
    // At 60 updates a second, 0.36 s is 21.6 frames, so the hit is due around frame 22 or 23. The
    // tolerance of one frame allows for how the start of the transition is counted.
    EXPECT_NEAR(events[clip_events::kDamage][0], 23, 1);
    EXPECT_LT(events[clip_events::kAttack][0], events[clip_events::kDamage][0]);
    EXPECT_EQ(animator.CurrentState(), "Idle");

    // Advances without touching the frame counter, since event times no longer matter from here
    // on.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            animator.Update(1.0f / 60.0f, nodes);
    };
    animator.SetTrigger("Death");
    run(30);
    EXPECT_EQ(animator.CurrentState(), "Death");
    // Both triggers are set while Death is current, and a full second of updates must not leave
    // it.
    animator.SetTrigger("Hurt");
    animator.SetTrigger("Idle");
    run(60);
    EXPECT_EQ(animator.CurrentState(), "Death") << "a terminal state ignores any-state triggers";
    // Play switches immediately, without a condition or an update, which makes it the way out of a
    // terminal state.
    animator.Play("Idle");  // a revive
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST(FigureControllers, CharacterLayersFollowTheirBoolsAndRaiseTheirEvents) {
    const auto clips = ClipLibrary::Make(FigureRig::Humanoid);
    Animator animator(MakeCharacterController(*clips));
    std::vector<std::string> events;
    // As the game does: the holster's end event clears the bool that started it.
    animator.SetEventDispatch([&](const AnimEvent& e) {
        events.push_back(e.function);
        // This changes a parameter from inside Update, because events are dispatched while the
        // animator is advancing. Clearing the bool also lets the holster layer move on.
        if (e.function == clip_events::kHolsterEnd) animator.SetBool("Holstered", false);
    });
    PoseNodes nodes = BipedNodes();
    EXPECT_EQ(animator.LayerCount(), 5);

    animator.SetFloat("Vertical", 1.0f);
    animator.SetBool("Holstered", true);
    animator.Update(0.1f, nodes);
    EXPECT_EQ(animator.CurrentState(0), "Locomotion");
    // The layers run side by side: the base stays in Locomotion while layer 1 is fading into
    // Holster.
    EXPECT_EQ(animator.NextState(1), "Holster");
    // Stops at the first event, or after 60 updates if none arrives, so a missing event fails the
    // check below instead of hanging.
    for (int i = 0; i < 60 && events.empty(); ++i)
        animator.Update(1.0f / 60.0f, nodes);
    EXPECT_EQ(events, std::vector<std::string>{clip_events::kHolsterEnd});

    animator.SetTrigger("Reload");
    // Drops the holster event so that the list below holds just what the reload raises.
    events.clear();
    for (int i = 0; i < 120; ++i)
        animator.Update(1.0f / 60.0f, nodes);
    // The exact list proves the order, magazine before reload end, and also that the holster did
    // not end a second time during these 2 s.
    EXPECT_EQ(events, (std::vector<std::string>{clip_events::kMagazine, clip_events::kReloadEnd}));
    // The layer has returned to its Empty state by the end of the run.
    EXPECT_EQ(animator.CurrentState(4), "Empty");
    // Running: the legs swing far, unlike at rest.
    EXPECT_GT(glm::degrees(glm::angle(nodes.Node("Leg_L").rotation)), 5.0f);
}

}  // namespace
}  // namespace engine
