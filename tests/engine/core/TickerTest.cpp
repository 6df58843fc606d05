// Tickers and step counters: periodic loops hold their stated durations at any frame rate.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Ticker.h"

namespace engine::test {
namespace {

// A rule loop: every period on its clock it runs `tick` (tick number from 1) until that returns
// false, and notes the clock time of the frame it finished in.
class Loop final : public ComponentOf<Loop> {
public:
    Loop(double period, ClockKind clock, std::function<bool(std::int64_t)> step)
        : ticker(period, clock), tick(std::move(step)) {}
    Ticker ticker;
    std::function<bool(std::int64_t)> tick;
    double finishedAt = -1.0;
    int mostInOneFrame = 0;

    void OnStart() override { ticker.Start(OwnerEngine().Time()); }
    void OnFrame() override {
        const int due = ticker.Due(OwnerEngine().Time());
        mostInOneFrame = std::max(mostInOneFrame, due);
        for (int i = 0; i < due && finishedAt < 0.0; ++i) {
            const std::int64_t n = ticker.Count() - due + i + 1;
            if (!tick(n)) finishedAt = OwnerEngine().Time().Now(ticker.Clock());
        }
    }
};

TEST(Ticker, CountsWholePeriodsOfItsClockAndCostsOneCompareWhenNotDue) {
    TestEngine t;
    Ticker real(0.02, ClockKind::Real);
    Ticker game(0.02, ClockKind::Game);
    real.Start(t.engine.Time());
    game.Start(t.engine.Time());
    t.frames.SetTimeScale(0.5f);
    t.frames.StepClocks(0.025, 0.05);
    EXPECT_EQ(real.Due(t.engine.Time()), 2);
    EXPECT_EQ(game.Due(t.engine.Time()), 1);
    EXPECT_EQ(real.Due(t.engine.Time()), 0) << "asked again in the same frame";
    t.frames.StepClocks(0.0, 0.01);
    EXPECT_EQ(real.Due(t.engine.Time()), 1) << "0.06 s: tick 3 lands on the frame";
    EXPECT_EQ(real.Count(), 3);
    t.frames.StepClocks(0.0, 1.0);
    EXPECT_EQ(real.Due(t.engine.Time()), 50) << "a long frame catches every tick up";
    EXPECT_DOUBLE_EQ(real.TickTime(53), 53 * 0.02);
    real.Stop();
    t.frames.StepClocks(0.0, 1.0);
    EXPECT_EQ(real.Due(t.engine.Time()), 0);

    LogCapture capture;
    Ticker broken(0.0);
    broken.Start(t.engine.Time());
    t.frames.Step();
    EXPECT_EQ(broken.Due(t.engine.Time()), 0);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(StepCounter, DecimalStepsLandExactlyWhereFloatsDrift) {
    StepCounter countdown(3.0, 0.1);
    float drifting = 3.0f;
    for (int i = 0; i < 30; ++i) {
        countdown.Step(-1);
        drifting -= 0.1f;
    }
    EXPECT_NE(drifting, 0.0f) << "the float sum the counter replaces";
    EXPECT_EQ(countdown.Value(), 0.0);
    EXPECT_FALSE(countdown.Above(0.0));
    countdown.Set(2.9);
    EXPECT_EQ(countdown.Value(), 2.9);
    StepCounter progress(0.0, 0.02);
    progress.Step(50);
    EXPECT_EQ(progress.Value(), 1.0);
    LogCapture capture;
    StepCounter odd(1.0, 0.3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Loops as the game screens state them, each with the duration they state.
struct RuleCase {
    const char* name;
    double period;
    ClockKind clock;
    double stated;  // seconds until the rule is done
    std::function<std::function<bool(std::int64_t)>(std::vector<int>&)> make;
};

std::vector<RuleCase> Rules() {
    return {
        // Loading bar, delay 2 s: fill 0.1, then 100 steps of 0.02 s, then 0.1 s more.
        {"loading bar", 0.02, ClockKind::Real, 2.1,
         [](std::vector<int>& shown) {
             return [&shown, steps = std::int64_t{0}](std::int64_t n) mutable {
                 if (n <= 100) {
                     ++steps;
                     if (n == 100) shown.push_back(static_cast<int>(steps));
                 }
                 return n < 105;
             };
         }},
        // Dialog countdown from 3 in 0.1 s steps, shown rounded half to even; once it is no
        // longer above 0 the dialog accepts one step later.
        {"dialog countdown", 0.1, ClockKind::Real, 3.1,
         [](std::vector<int>& shown) {
             shown.push_back(3);
             return [&shown, timer = StepCounter(3.0, 0.1), ended = false](std::int64_t) mutable {
                 if (ended) return false;
                 timer.Step(-1);
                 const int text = numbers::RoundHalfEven(timer.Value());
                 if (shown.back() != text) shown.push_back(text);
                 ended = !timer.Above(0.0);
                 return true;
             };
         }},
        // Boss timer: 40 s in 0.1 s steps, then one more step.
        {"boss timer", 0.1, ClockKind::Real, 40.1,
         [](std::vector<int>&) {
             return [timer = StepCounter(40.0, 0.1), ended = false](std::int64_t) mutable {
                 if (ended) return false;
                 timer.Step(-1);
                 ended = !timer.Above(0.0);
                 return true;
             };
         }},
        // Armour with cd 5: 0.5 s first, then 0.1 s steps shown rounded up until not above 0.
        {"armour", 0.1, ClockKind::Real, 5.5,
         [](std::vector<int>& shown) {
             shown.push_back(5);
             return [&shown, timer = StepCounter(5.0, 0.1)](std::int64_t n) mutable {
                 if (n <= 5) return true;
                 timer.Step(-1);
                 const int text = numbers::Ceil(timer.Value());
                 if (shown.back() != text) shown.push_back(text);
                 return timer.Above(0.0);
             };
         }},
        // A 300 s match counted down in 0.1 s steps of game time.
        {"match", 0.1, ClockKind::Game, 300.0,
         [](std::vector<int>&) {
             return [timer = StepCounter(300.0, 0.1)](std::int64_t) mutable {
                 timer.Step(-1);
                 return timer.Above(0.0);
             };
         }},
    };
}

TEST(Ticker, EveryRuleTakesItsStatedTimeWithinOneFrameAt30And60And144Fps) {
    for (const double fps : {30.0, 60.0, 144.0}) {
        for (const RuleCase& rule : Rules()) {
            SCOPED_TRACE(std::string(rule.name) + " at " + std::to_string(fps));
            TestEngine t({.jobMode = JobMode::NextFrame, .fixedStep = 1000.0f});
            t.frames.SetFrameTime(1.0 / fps);
            std::vector<int> shown;
            Loop* loop =
                t.engine.CreateObject("loop")->Add<Loop>(rule.period, rule.clock, rule.make(shown));
            ASSERT_TRUE(t.frames.StepUntil([&] { return loop->finishedAt >= 0.0; }, 60000));
            // Started in the first frame (time 1/fps), so it finishes one frame time late at most
            // past start + stated.
            const double start = 1.0 / fps;
            EXPECT_GE(loop->finishedAt + 1e-9, start + rule.stated);
            EXPECT_LT(loop->finishedAt, start + rule.stated + 1.0 / fps + 1e-9);
            if (std::string(rule.name) == "dialog countdown") {
                EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
            } else if (std::string(rule.name) == "armour") {
                EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
            } else if (std::string(rule.name) == "loading bar") {
                EXPECT_EQ(shown, (std::vector<int>{100}));
            }
            if (fps == 30.0 && rule.period == 0.02) {
                EXPECT_EQ(loop->mostInOneFrame, 2);
            }
        }
    }
}

}  // namespace
}  // namespace engine::test
