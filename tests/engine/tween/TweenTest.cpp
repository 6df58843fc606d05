/*
 * Checks the easing curves on their own, then tweens advanced by engine frames. The fixture steps
 * 0.1 s a frame, so a 0.4 s tween takes four frames and expected values follow from counting
 * steps. Tweens read and write test locals through getter and setter lambdas that capture by
 * reference, so those locals must outlive every step that still advances the tween. Later tests
 * cover what ends a tween early: a kill, the loss of its object or owning component, a scene
 * change, or a throwing callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/FrameStepper.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, CurvesHitTheirKnownValues) {
    // The sine curves at their midpoint reduce to the sine of 45 degrees: OutSine is sin(t * pi /
    // 2), and InSine mirrors it.
    const float s45 = std::sin(std::numbers::pi_v<float> / 4.0f);
    // Points are picked where the formula is easy to work by hand. InOutCubic at 0.75 is 1 - (2 -
    // 1.5)^3 / 2 = 0.9375, and OutBounce at 1 / 2.75 is where its first arc touches 1. InBack goes
    // below zero on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::OutSine, 0.5f, s45},
        {Ease::InSine, 0.5f, 1.0f - s45},      {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::Default, 0.5f, 0.75f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Walks the enum by number, so it relies on Default being the lowest value and InOutBounce the
    // highest, with no gaps. An ease placed outside that range would not be checked.
    for (int e = static_cast<int>(Ease::Default); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << e << " clamps";
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f) << e;
        // Between the ends only finiteness is required, since curves such as InBack leave the 0 to
        // 1 range.
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_TRUE(std::isfinite(Evaluate(ease, t))) << e;
    }
}

class Tweening : public ::testing::Test {
protected:
    Engine engine{{.jobMode = JobMode::Inline}};
    // The second argument is the frame length in seconds, from which the expected values below are
    // worked out.
    FrameStepper frames{engine, 0.1};
    Tweens& tweens = Tweens::Of(engine);
    GameObject* object = engine.CreateObject("bar");
};

TEST_F(Tweening, AValueReachesItsEndAtTheDurationAndCompletesOnce) {
    float fill = 0.0f;
    int updates = 0;
    int completions = 0;
    const Tween tween = tweens.Float([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.4)
                            .SetEase(Ease::Linear)
                            .OnUpdate([&] { ++updates; })
                            .OnComplete([&] { ++completions; });
    frames.Step();  // made between frames 0 and 1: first advanced in frame 1
    EXPECT_NEAR(fill, 0.25f, 1e-5f);
    frames.Step(2);
    EXPECT_NEAR(fill, 0.75f, 1e-5f);
    EXPECT_EQ(completions, 0);
    frames.Step();
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(completions, 1);
    // One update for each of the four frames, the completing one included.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(tween.IsActive());
    frames.Step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, DelayAndClockChoice) {
    // Each 0.1 s frame now adds only 0.05 s to the game clock, while the real clock still gets the
    // full 0.1 s.
    frames.SetTimeScale(0.5f);
    float game = 0.0f;
    float real = 0.0f;
    tweens.Float([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.2).SetEase(Ease::Linear);
    tweens.Float([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.2)
        .SetEase(Ease::Linear)
        .SetClock(ClockKind::Real)
        .SetDelay(0.1);
    frames.Step(2);  // made before frame 1; advanced in frames 1-2: game 0.1 s, real 0.2 s
    EXPECT_NEAR(game, 0.5f, 1e-5f);
    EXPECT_NEAR(real, 0.5f, 1e-5f) << "0.1 s of delay, then half of the run";
    // After three frames the real tween has used its 0.1 s delay and full 0.2 s run; the game
    // tween has had 0.15 s of 0.2 s.
    frames.Step();
    EXPECT_EQ(real, 1.0f);
    EXPECT_NEAR(game, 0.75f, 1e-5f);
}

TEST_F(Tweening, TheStartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    tweens.Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.2)
        .SetEase(Ease::Linear)
        .SetDelay(0.1);
    value = 6.0f;  // changed before the tween begins
    // This frame is used up by the delay, so the value must stay at 6.
    frames.Step();
    EXPECT_NEAR(value, 6.0f, 1e-4f);
    frames.Step();
    // Halfway from 6 to 10. A start value read at creation, 0, would give 5 here instead.
    EXPECT_NEAR(value, 8.0f, 1e-4f);
}

TEST_F(Tweening, ObjectTargetsAndTheShortestRotation) {
    object->SetLocalScale({0, 1, 1});
    tweens.ScaleX(*object, 1.0f, 0.2).SetEase(Ease::Linear);
    tweens.Move(*object, {4, 0, 0}, 0.2).SetEase(Ease::Linear);
    // From 350 to 10 degrees is 20 degrees through zero, or 340 the other way; plain interpolation
    // of the angles would pass through 180.
    const glm::quat from = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));
    const glm::quat to = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    GameObject* turner = engine.CreateObject("turner");
    turner->SetRotation(from);
    tweens.Rotate(*turner, to, 0.2).SetEase(Ease::Linear);
    frames.Step();
    EXPECT_NEAR(object->LocalScale().x, 0.5f, 1e-5f);
    EXPECT_EQ(object->LocalScale().y, 1.0f);
    EXPECT_NEAR(object->Position().x, 2.0f, 1e-5f);
    // Halfway the short way round is 0 degrees, not 180.
    EXPECT_NEAR(std::abs(glm::dot(turner->Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
    frames.Step();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(turner->Rotation(), to)), 1.0f, 1e-5f);
}

TEST_F(Tweening, IntegersRoundAndColoursMoveOnlyTheAlphaWhenAskedTo) {
    int score = 10;
    std::vector<int> shown;
    // Each frame adds 5 / 4 = 1.25 to the unrounded value. The rounded score written back must not
    // feed into the next step, or the sequence would drift.
    tweens.Int([&] { return score; }, [&](int v) { score = v; }, 15, 0.4)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { shown.push_back(score); });
    Color tint{1.0f, 0.5f, 0.25f, 0.0f};
    tweens.Alpha([&] { return tint; }, [&](Color c) { tint = c; }, 1.0f, 0.4).SetEase(Ease::Linear);
    // One frame more than the run needs, to show that no fifth value is reported.
    frames.Step(5);
    EXPECT_EQ(shown, (std::vector<int>{11, 13, 14, 15}));  // 11.25, 12.5 (rounds away), 13.75, 15
    EXPECT_EQ(tint, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
}

TEST_F(Tweening, KillStopsWhereItIsOrJumpsToTheEnd) {
    float a = 0.0f;
    float b = 0.0f;
    int completions = 0;
    Tween ta =
        tweens.Float([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0).SetEase(Ease::Linear);
    Tween tb = tweens.Float([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++completions; });
    // Three frames are 0.3 s of a 1 s run, so both values stand at 0.3 when they are killed.
    frames.Step(3);
    ta.Kill();
    // Passing true writes the end value and runs the completion; the plain kill above leaves its
    // value alone.
    tb.Kill(true);
    // Two more seconds, longer than either run, would expose a tween that was still alive.
    frames.Step(20);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweening, ATweenDiesWithItsObjectAndKillAllFindsAnObjectsTweens) {
    int completions = 0;
    tweens.Scale(*object, {3, 3, 3}, 1.0).OnComplete([&] { ++completions; });
    GameObject* other = engine.CreateObject("other");
    tweens.MoveLocal(*other, {1, 0, 0}, 1.0);
    tweens.Scale(*other, {2, 2, 2}, 1.0);
    frames.Step(2);
    engine.Destroy(object);
    // The count covers only the other object's two tweens; the one on the destroyed object is not
    // among them.
    EXPECT_EQ(tweens.KillAll(other), 2);
    frames.Step(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweening, ACompletionMayStartTheNextTween) {
    // tilt to 90 degrees, then back, as a chain of two tweens
    float angle = 0.0f;
    std::vector<float> ends;
    // The completion sees the exact end value, so the last write comes before the callback. It
    // also adds a tween while the tweens are being advanced, which must not disturb that pass.
    tweens.Float([&] { return angle; }, [&](float v) { angle = v; }, 90.0f, 0.2).OnComplete([&] {
        ends.push_back(angle);
        tweens.Float([&] { return angle; }, [&](float v) { angle = v; }, 0.0f, 0.2).OnComplete([&] {
            ends.push_back(angle);
        });
    });
    frames.Step(6);
    EXPECT_EQ(ends, (std::vector<float>{90.0f, 0.0f}));
}

// Fades its own value from its start hook, capturing `this`, with no target given.
class SelfFade final : public ComponentOf<SelfFade> {
public:
    float value = 0.0f;
    // Must be set before the tween's first update, which dereferences it; the test does so right
    // after adding the component.
    int* updates = nullptr;
    void OnStart() override {
        Tweens::Of(OwnerEngine())
            .Float([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0)
            .OnUpdate([this] { ++*updates; });
    }
};

TEST_F(Tweening, AnUnboundTweenBelongsToTheComponentThatMadeItAndEndsAtASceneChange) {
    int updates = 0;
    GameObject* fader = engine.CreateObject("fader");
    fader->Add<SelfFade>()->updates = &updates;
    frames.Step(2);
    // Two frames give one update: the start hook makes the tween during the first, and it is first
    // advanced in the second.
    EXPECT_EQ(updates, 1);
    engine.Destroy(fader);
    frames.Step(3);  // would write into the freed component
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Made outside every hook: no owner, ended by the next scene change.
    object->KeepAcrossScenes();
    // An empty scene is enough, because only the change itself matters here. The object was marked
    // as kept so that its tween has a living target afterwards.
    engine.Scenes().Register("A", [](Engine&) {});
    engine.Scenes().LoadNow("A");
    float loose = 0.0f;
    tweens.Float([&] { return loose; }, [&](float v) { loose = v; }, 1.0f, 1.0);
    // Writes to the same variable as the tween above, so either one surviving the change could
    // show up in the comparison below.
    tweens.Alpha([] { return Color{}; }, [&](Color c) { loose = c.a; }, 0.0f, 1.0);
    const Tween bound = tweens.Scale(*object, glm::vec3(2.0f), 1.0);
    // Unlike LoadNow, this takes effect during the next frame, after the tweens have been
    // advanced.
    engine.Scenes().Load("A");
    frames.Step();  // the tweens take one step, then the scene changes
    const float atChange = loose;
    frames.Step(3);
    EXPECT_EQ(loose, atChange);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    EXPECT_TRUE(bound.IsActive()) << "a tween bound to a kept object lives on";
}

TEST_F(Tweening, TheEaseShapesTheValueAndAThrowingCallbackEndsOnlyItsTween) {
    LogCapture capture;
    float eased = 0.0f;
    float other = 0.0f;
    tweens.Float([&] { return eased; }, [&](float v) { eased = v; }, 1.0f, 0.4)
        .SetEase(Ease::OutQuad);
    // Made between the two healthy tweens, so the test shows that those on either side of the
    // failure still advance.
    tweens.Float([] { return 0.0f; }, [](float) {}, 1.0f, 0.4).OnUpdate([] {
        throw std::runtime_error("update boom");
    });
    tweens.Float([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.4)
        .SetEase(Ease::Linear);
    frames.Step(2);
    // Both are halfway through: OutQuad gives 1 - 0.5 * 0.5 = 0.75, while the linear one gives
    // 0.5.
    EXPECT_NEAR(eased, 0.75f, 1e-5f);
    EXPECT_NEAR(other, 0.5f, 1e-5f);
    // The throwing tween has been removed; the healthy two have 0.2 s left.
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    bool logged = false;
    for (const std::string& line : capture.Texts(LogLevel::Error))
        logged |= line.find("update boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine
