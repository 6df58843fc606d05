#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorRecorder.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/PoseNodes.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// A door that swings open in 1 s, and a looping light blink.
ClipPlayer DoorPlayer() {
    // The order of the list returned below gives the clip indices: 0 is DoorOpen and 1 is Blink.
    auto open = std::make_shared<AnimationClip>("DoorOpen", 1.0f, false);
    open->AddRotationKeys("Door",
                          {{0.0f, glm::quat(1, 0, 0, 0)},
                           {1.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}});
    // The second event lies exactly on the clip's last instant, so it is lost if playback stops
    // before events at the end are raised.
    open->AddEvent(0.5f, "PlayHurtSound").AddEvent(1.0f, "BeginCamera_Next", 2);
    auto blink = std::make_shared<AnimationClip>("Blink", 0.5f, true);
    blink->AddScaleKeys("Light",
                        {{0.0f, glm::vec3(1)}, {0.25f, glm::vec3(2)}, {0.5f, glm::vec3(1)}});
    return ClipPlayer({open, blink});
}

TEST(ClipPlayerTest, PlaysByIndexOrNameAndStopsAtTheEnd) {
    PoseNodes nodes({"Door", "Light"});
    ClipPlayer player = DoorPlayer();
    std::vector<std::string> events;
    player.SetEventDispatch([&](const AnimEvent& e) {
        std::string text = e.function;
        if (e.intArg) text.append("(").append(std::to_string(*e.intArg)).append(")");
        events.push_back(text);
    });
    EXPECT_FALSE(player.IsPlaying());

    ASSERT_TRUE(player.Play("DoorOpen"));
    EXPECT_TRUE(player.IsPlaying("DoorOpen"));
    EXPECT_FALSE(player.IsPlaying("Blink"));
    // Five steps of 0.1 s reach the middle of the 1 s swing, hence 45 of the 90 degrees.
    for (int i = 0; i < 5; ++i)
        player.Update(0.1f, nodes);
    EXPECT_NEAR(glm::degrees(glm::angle(nodes.Node("Door").rotation)), 45.0f, 0.01f);
    // These steps run well past the end. The clip has to stop by itself, hold its last pose and
    // not raise its events again.
    for (int i = 0; i < 10; ++i)
        player.Update(0.1f, nodes);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(glm::degrees(glm::angle(nodes.Node("Door").rotation)), 90.0f, 0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"PlayHurtSound", "BeginCamera_Next(2)"}));

    // By index, looping until stopped; stopping leaves the pose where it was.
    ASSERT_TRUE(player.Play(1));
    // 0.25 s falls on Blink's middle key, where the scale is 2.
    player.Update(0.25f, nodes);
    EXPECT_NEAR(nodes.Node("Light").scale.x, 2.0f, 1e-4f);
    // Two more seconds are four lengths of the 0.5 s clip, so it is still playing only if it wraps
    // round.
    for (int i = 0; i < 20; ++i)
        player.Update(0.1f, nodes);
    EXPECT_TRUE(player.IsPlaying("Blink"));
    player.Stop();
    // This has to be a copy; a reference would compare the node with itself after the next Update.
    const NodePose held = nodes.Node("Light");
    player.Update(0.1f, nodes);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(nodes.Node("Light"), held);

    LogCapture log;
    EXPECT_FALSE(player.Play("ani_Countdown"));
    // The player has two clips, so index 7 is out of range and is refused by the return value.
    EXPECT_FALSE(player.Play(7));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Clip not found: ani_Countdown"));
}

TEST(ClipPlayerTest, FinishClipRaisesTheRemainingEventsAndShowsTheLastPose) {
    PoseNodes nodes({"Door"});
    ClipPlayer player = DoorPlayer();
    std::vector<std::string> events;
    player.SetEventDispatch([&](const AnimEvent& e) { events.push_back(e.function); });
    player.Play(0);
    player.Update(0.6f, nodes);  // past the first event
    player.FinishClip();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"PlayHurtSound", "BeginCamera_Next"}));
    // The last pose shows up at the next Update, even one of zero length.
    player.Update(0.0f, nodes);
    EXPECT_NEAR(glm::degrees(glm::angle(nodes.Node("Door").rotation)), 90.0f, 0.01f);
    player.Update(1.0f, nodes);
    EXPECT_EQ(events.size(), 2u);
}

TEST(AnimatorRecorderTest, RecordsWhatGameCodeAsksInOrder) {
    AnimatorRecorder rec;
    rec.SetTrigger("Attack");
    rec.SetBool("Move", true);
    rec.SetFloat("Horizontal", 0.5f);
    rec.CrossFade("Fire", 0.05f, 3);
    // The repeat is deliberate: triggers are kept as a list with duplicates, not as a set of
    // names.
    rec.SetTrigger("Attack");
    rec.SetSpeed(0.0f);
    auto controller = std::make_shared<AnimatorController>("pistol");
    rec.SetController(controller);

    EXPECT_EQ(rec.Triggers(), (std::vector<std::string>{"Attack", "Attack"}));
    EXPECT_EQ(rec.TriggerCount("Attack"), 2);
    EXPECT_TRUE(rec.GetBool("Move"));
    EXPECT_EQ(rec.GetFloat("Horizontal"), 0.5f);
    ASSERT_EQ(rec.CrossFades().size(), 1u);
    EXPECT_EQ(rec.CrossFades()[0].name, "Fire");
    EXPECT_EQ(rec.CrossFades()[0].layer, 3);
    EXPECT_FLOAT_EQ(rec.CrossFades()[0].duration, 0.05f);
    EXPECT_EQ(rec.Speed(), 0.0f);
    EXPECT_EQ(rec.Controller(), controller.get());
    // Setting a controller is logged under the controller's own name, as the last of the seven
    // calls made above.
    EXPECT_EQ(rec.Calls().back().name, "pistol");
    EXPECT_EQ(rec.Calls().size(), 7u);

    // With no dispatch set nobody can handle the event, so the result is false; the same event
    // returns true once a callback is there.
    EXPECT_FALSE(rec.FireEvent("OnAnimationEndedHolster"));
    std::vector<std::string> handled;
    rec.SetEventDispatch([&](const AnimEvent& e) { handled.push_back(e.function); });
    EXPECT_TRUE(rec.FireEvent("OnAnimationEndedHolster"));
    EXPECT_EQ(handled, std::vector<std::string>{"OnAnimationEndedHolster"});
}

}  // namespace
}  // namespace engine
