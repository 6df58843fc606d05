/*
 * Keeps delayed and repeating calls in reusable slots and runs those whose time has come. Add
 * places a timer in a slot and appends the slot's index to order_, which gives the firing order.
 * Cancelling only marks the slot dead and raises its generation, so old handles stop matching.
 * Dead slots stay in order_ until the end of FireDue, which then hands them to free_ for reuse.
 */
#include "engine/core/TimerQueue.h"

#include <utility>

#include "engine/core/HookGuard.h"

namespace engine {

namespace {
constexpr double kClockTolerance = 1e-6;  // same tolerance as routine waits
}

TimerHandle TimerQueue::After(double seconds, std::function<void()> action, ClockKind clock,
                              Ref<Component> owner) {
    Timer timer;
    timer.action = std::move(action);
    SetOwner(timer, owner);
    timer.clock = clock;
    timer.due = clocks_.Now(clock) + seconds;
    return Add(std::move(timer));
}

TimerHandle TimerQueue::AfterDetached(double seconds, std::function<void()> action,
                                      ClockKind clock) {
    Timer timer;
    timer.action = std::move(action);
    timer.detached = true;
    timer.clock = clock;
    timer.due = clocks_.Now(clock) + seconds;
    return Add(std::move(timer));
}

// An owner passed in wins over the calling component. The owned flag is stored apart from the
// reference because FireDue must tell a timer whose owner is gone, which it drops, from one that
// never had an owner.
void TimerQueue::SetOwner(Timer& timer, const Ref<Component>& owner) const {
    timer.owner = owner;
    if (owner.IsEmpty() && calling_ != nullptr && *calling_ != nullptr)
        timer.owner = Ref<Component>(*calling_);
    timer.owned = !timer.owner.IsEmpty();
}

TimerHandle TimerQueue::Every(double period, std::function<void()> action, ClockKind clock,
                              Ref<Component> owner, double firstDelay) {
    Timer timer;
    timer.action = std::move(action);
    SetOwner(timer, owner);
    timer.clock = clock;
    timer.repeating = true;
    timer.period = period;
    // A firstDelay of 0 makes the call due at once by the clock, yet madeInFrame still holds it
    // back until a later frame.
    timer.due = clocks_.Now(clock) + (firstDelay < 0.0 ? period : firstDelay);
    return Add(std::move(timer));
}

TimerHandle TimerQueue::Add(Timer timer) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        // The slot's generation must outlive its timer: a fresh Timer starts at 1 and would match
        // old handles. If slot 3 was used at generation 1 and then cancelled, the next timer there
        // gets handle {3, 2}, and {3, 1} stays dead.
        timer.generation = timers_[index].generation;
        timers_[index] = std::move(timer);
    } else {
        index = static_cast<std::uint32_t>(timers_.size());
        timers_.push_back(std::move(timer));
    }
    Timer& added = timers_[index];
    added.live = true;
    added.madeInFrame = clocks_.FrameCount();
    order_.push_back(index);
    return {index, added.generation};
}

bool TimerQueue::IsPending(TimerHandle handle) const {
    return handle.index < timers_.size() && timers_[handle.index].live &&
           timers_[handle.index].generation == handle.generation;
}

void TimerQueue::Cancel(TimerHandle handle) {
    if (!IsPending(handle)) return;
    Timer& timer = timers_[handle.index];
    timer.live = false;
    ++timer.generation;
    timer.action = nullptr;
    dirty_ = true;
}

// Cancel leaves order_ as it is, so cancelling while walking it is fine here and in the two
// methods below.
void TimerQueue::CancelAll(const Component* owner) {
    for (const std::uint32_t index : order_) {
        Timer& timer = timers_[index];
        if (timer.live && timer.owned && timer.owner.Get() == owner) {
            Cancel({index, timer.generation});
        }
    }
}

void TimerQueue::CancelUnowned() {
    for (const std::uint32_t index : order_) {
        const Timer& timer = timers_[index];
        if (timer.live && !timer.owned && !timer.detached) Cancel({index, timer.generation});
    }
}

void TimerQueue::CancelEverything() {
    for (const std::uint32_t index : order_)
        Cancel({index, timers_[index].generation});
}

// Cancelled timers can linger in order_ until the next FireDue, so only live ones are counted.
std::size_t TimerQueue::PendingCount() const {
    std::size_t count = 0;
    for (const std::uint32_t index : order_)
        count += timers_[index].live ? 1 : 0;
    return count;
}

void TimerQueue::FireDue() {
    const std::uint64_t frame = clocks_.FrameCount();
    // Taken before any action runs: timers that actions add land behind this point and wait for a
    // later frame. Slots are freed only after the loop, so an index met here cannot have been
    // given to another timer meanwhile.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        if (!timers_[index].live || timers_[index].madeInFrame >= frame) continue;
        if (timers_[index].owned && !timers_[index].owner) {
            Cancel({index, timers_[index].generation});
            continue;
        }
        const double now = clocks_.Now(timers_[index].clock);
        const std::uint32_t generation = timers_[index].generation;
        // The action may add timers (moving the vector) or cancel this one, so it is moved out
        // while it runs and put back only if the timer is still the same and still live.
        while (IsPending({index, generation}) && now + kClockTolerance >= timers_[index].due) {
            std::function<void()> action = std::move(timers_[index].action);
            const bool repeating = timers_[index].repeating;
            if (repeating) {
                const double period = timers_[index].period;
                // The due time moves on from the old due time, not from now, so no period is lost.
                // With period 0.5, due 1.0 and now 2.1 the action runs for 1.0, 1.5 and 2.0, and
                // 2.5 is next. A period of 0 gets a far due time until the action returns.
                timers_[index].due = period > 0.0 ? timers_[index].due + period : now + 1e9;
            } else {
                // Cancelled before the action runs, so inside its own action a one-shot timer is
                // no longer pending.
                Cancel({index, generation});
            }
            Component* owner = timers_[index].owned ? timers_[index].owner.Get() : nullptr;
            Guarded("timer", owner, action);
            if (!repeating) break;
            if (!IsPending({index, generation})) break;
            timers_[index].action = std::move(action);
            if (timers_[index].period <= 0.0) {
                timers_[index].due = now;  // fires again next frame
                break;
            }
        }
    }
    // Live indices are moved forward in their old order: 4, 7, 2 with 7 dead becomes 4, 2, and 7
    // goes to free_.
    if (dirty_) {
        std::size_t kept = 0;
        for (const std::uint32_t index : order_) {
            if (timers_[index].live) {
                order_[kept++] = index;
            } else {
                free_.push_back(index);
            }
        }
        order_.resize(kept);
        dirty_ = false;
    }
}

}  // namespace engine
