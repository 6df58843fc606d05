/*
 * Holds one running deadline on the steady clock and sleeps the calling thread until it, so time
 * spent in a frame shortens the sleep instead of lengthening the period.
 */
#include "FrameLimiter.h"

#include <thread>

namespace app {

void FrameLimiter::SetRate(double framesPerSecond) {
    period_ = framesPerSecond > 0.0 ? std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(1.0 / framesPerSecond))
                                    : Clock::duration{0};
    // The zero time point means no deadline yet, so after a rate change the next one is counted
    // from now, not from the old schedule.
    deadline_ = {};
}

FrameLimiter::Clock::time_point FrameLimiter::Next(Clock::time_point now) {
    if (!Active()) return now;
    deadline_ = deadline_ == Clock::time_point{} ? now + period_ : deadline_ + period_;
    // More than a period late: the frame overran, so pace from now on.
    if (deadline_ + period_ < now) deadline_ = now + period_;
    return deadline_;
}

void FrameLimiter::Wait() {
    if (!Active()) return;
    std::this_thread::sleep_until(Next(Clock::now()));
}

}  // namespace app
