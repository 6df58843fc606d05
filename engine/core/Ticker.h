#pragma once
// Ticker and StepCounter: loops written as "every 0.02 s (real time) do X" and the counters they
// step, exact at any frame rate.
//
// A Ticker counts the ticks of a fixed period on the game or the real clock from the moment it
// starts. Each frame the code that owns it asks how many ticks fell due since it last asked and
// runs its step that many times: a 0.02 s loop runs 3 ticks in a 1/20 s frame and 0 or 1 in a
// 1/144 s one, so after t seconds it has run floor(t / period) ticks whatever the frame rate.
// Tick times are origin + n x period (no sum of floats), the count is an integer, and asking
// when nothing is due is one comparison.
//
//   engine::Ticker loop(0.1, engine::ClockKind::Real);
//   loop.Start(engine.Time());                       // in OnStart
//   for (int n = loop.Due(engine.Time()); n > 0; --n) countdown.Step(-1);   // in OnFrame
//
// A StepCounter holds a value as a whole number of fixed decimal steps (0.1, 0.02, ...), so a
// countdown from 3 in 0.1 s steps reads 2.9, 2.8, ... exactly and 0 after 30 steps, where a
// float summed 30 times would read a tiny positive number.
//
// WaitSeconds and the frame waits of routines keep their own rule (a wait ends in the first
// frame whose clock reached it); tickers are for periodic loops.

#include <cstdint>

#include "engine/core/Clocks.h"

namespace engine {

class Ticker {
public:
    Ticker() = default;
    /// A period <= 0 (or not finite) is refused with an error; the ticker then never ticks.
    explicit Ticker(double period, ClockKind clock = ClockKind::Game);

    /// Starts counting from the clock's time now; the first tick falls one period later.
    void Start(const Clocks& clocks);
    void Stop() { running_ = false; }
    bool IsRunning() const { return running_; }

    /// Ticks that fell due since the last call (or the start); 0 while none is due or stopped.
    int Due(const Clocks& clocks) {
        if (!running_ || clocks.Now(clock_) + kTolerance < next_) return 0;
        return Catch(clocks.Now(clock_));
    }

    /// Ticks counted so far.
    std::int64_t Count() const { return count_; }
    double Period() const { return period_; }
    ClockKind Clock() const { return clock_; }
    /// The clock time of tick `n` (tick 0 is the start).
    double TickTime(std::int64_t n) const { return origin_ + static_cast<double>(n) * period_; }

private:
    // Clocks are sums of float frame times: a tick that lands on a frame boundary counts in
    // that frame rather than one frame late.
    static constexpr double kTolerance = 1e-6;
    int Catch(double now);

    double period_ = 0.0;
    double origin_ = 0.0;
    double next_ = 0.0;
    std::int64_t count_ = 0;
    ClockKind clock_ = ClockKind::Game;
    bool running_ = false;
};

class StepCounter {
public:
    /// A counter at `start` stepping by `step` (e.g. 0.1); start is taken to the nearest step.
    /// `step` must be 1 / n for a whole n (0.5, 0.1, 0.02, 0.01 ...); others are refused with an
    /// error and count in steps of 1.
    StepCounter(double start, double step);

    /// Moves by `steps` steps (negative: down).
    void Step(std::int64_t steps = 1) { units_ += steps; }
    void Set(double value);
    /// The value as the nearest double to its decimal: 2.9, not 2.9000000000000004.
    double Value() const { return static_cast<double>(units_) / static_cast<double>(perUnit_); }
    std::int64_t Steps() const { return units_; }
    bool Above(double threshold) const { return Value() > threshold; }

private:
    std::int64_t units_ = 0;
    std::int64_t perUnit_ = 1;  // steps per 1.0
};

}  // namespace engine
