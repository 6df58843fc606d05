#pragma once
// Paces the window's loop to a frame rate when the display does not (no vsync on offer, or a
// target rate below the refresh): each frame is given a deadline one period after the last one,
// and the loop sleeps until it. A frame that overran starts the schedule again from now rather
// than rushing to catch up.

#include <chrono>

namespace app {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// `framesPerSecond` <= 0: no pacing.
    explicit FrameLimiter(double framesPerSecond = 0.0) { SetRate(framesPerSecond); }
    void SetRate(double framesPerSecond);
    bool Active() const { return period_.count() > 0; }

    /// The time the frame finishing at `now` should end at; next deadlines follow from it.
    Clock::time_point Next(Clock::time_point now);
    /// Sleeps until the next deadline.
    void Wait();

private:
    Clock::duration period_{0};
    Clock::time_point deadline_{};
};

}  // namespace app
