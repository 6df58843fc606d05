/*
 * Turns clock time into whole tick numbers and decimal values into whole step counts, so rounding
 * does not add up over a long loop; a refused period leaves period_ at 0, which makes Start do
 * nothing.
 */
#include "engine/core/Ticker.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"

namespace engine {

Ticker::Ticker(double period, ClockKind clock) : clock_(clock) {
    if (!(period > 0.0) || !std::isfinite(period)) {
        Log::Error("Ticker: period " + std::to_string(period) + " must be above 0");
        return;
    }
    period_ = period;
}

void Ticker::Start(const Clocks& clocks) {
    if (period_ <= 0.0) return;
    origin_ = clocks.Now(clock_);
    count_ = 0;
    next_ = TickTime(1);
    running_ = true;
}

int Ticker::Catch(double now) {
    // With origin 0 and period 0.02, now = 0.1 reaches tick 5; if 2 were counted before, 3 are due
    // and next_ becomes 0.12.
    const auto reached =
        static_cast<std::int64_t>(std::floor((now - origin_ + kTolerance) / period_));
    const std::int64_t due = reached > count_ ? reached - count_ : 0;
    count_ += due;
    next_ = TickTime(count_ + 1);
    return due > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(due);
}

StepCounter::StepCounter(double start, double step) {
    // A step of 0.02 gives 50 and passes; 0.3 rounds to 3, misses 1 by 0.1 and is refused.
    const double perUnit = step > 0.0 ? std::round(1.0 / step) : 0.0;
    if (!(perUnit >= 1.0) || std::abs(perUnit * step - 1.0) > 1e-9) {
        Log::Error("StepCounter: step " + std::to_string(step) + " is not 1/n");
    } else {
        perUnit_ = static_cast<std::int64_t>(perUnit);
    }
    Set(start);
}

void StepCounter::Set(double value) {
    units_ = std::llround(value * static_cast<double>(perUnit_));
}

}  // namespace engine
