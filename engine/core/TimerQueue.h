#pragma once
// TimerQueue: delayed calls and repeating calls on the game or the real clock, cancellable by
// handle and owned by a component (they are dropped once the owner is destroyed). A call made
// without an owner belongs to the engine's calling component (the one whose hook is running);
// made outside every hook it has no owner and ends at the next scene change. Due
// calls fire once per frame right after the routines, in the order they were made; a call is
// never due in the frame it was made, and a repeating call that fell behind catches up (a
// period of 0 fires once per frame).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Clocks.h"
#include "engine/core/Component.h"

namespace engine {

struct TimerHandle {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;
    bool IsEmpty() const { return index == 0xffffffffu; }
    bool operator==(const TimerHandle&) const = default;
};

class TimerQueue {
public:
    /// `calling` (optional) points at the engine's calling component.
    explicit TimerQueue(const Clocks& clocks, Component* const* calling = nullptr)
        : clocks_(clocks), calling_(calling) {}

    /// Calls `action` once, `seconds` from now on `clock`.
    TimerHandle After(double seconds, std::function<void()> action,
                      ClockKind clock = ClockKind::Game, Ref<Component> owner = {});
    /// Calls `action` every `period` seconds; the first call after `firstDelay` (negative: one
    /// period).
    TimerHandle Every(double period, std::function<void()> action,
                      ClockKind clock = ClockKind::Game, Ref<Component> owner = {},
                      double firstDelay = -1.0);
    /// A call owned by nobody that survives scene changes: for engine calls that hold only
    /// handles (a delayed Destroy).
    TimerHandle AfterDetached(double seconds, std::function<void()> action,
                              ClockKind clock = ClockKind::Game);
    void Cancel(TimerHandle handle);
    /// Cancels every call owned by `owner`.
    void CancelAll(const Component* owner);
    void CancelEverything();
    /// Cancels every call with no owner (not the detached ones): the scene is changing.
    void CancelUnowned();
    bool IsPending(TimerHandle handle) const;
    std::size_t PendingCount() const;

    /// Fires the due calls (called by the frame loop).
    void FireDue();

private:
    struct Timer {
        std::function<void()> action;
        Ref<Component> owner;
        double due = 0.0;
        double period = 0.0;
        std::uint64_t madeInFrame = 0;
        std::uint32_t generation = 1;
        ClockKind clock = ClockKind::Game;
        bool live = false;
        bool repeating = false;
        bool owned = false;
        bool detached = false;
    };
    TimerHandle Add(Timer timer);
    void SetOwner(Timer& timer, const Ref<Component>& owner) const;

    const Clocks& clocks_;
    Component* const* calling_;
    std::vector<Timer> timers_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> free_;
    bool dirty_ = false;
};

}  // namespace engine
