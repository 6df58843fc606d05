/*
 * Runs coroutines across frames. Start moves a routine's frame into a slot and resumes it at once;
 * each wait then passes through an await_transform overload, which records in the promise what
 * will end it. ResumeDue tests those waits in start order and resumes the routines that are due,
 * while a routine awaiting another is woken by End, through a list of waiters linked through the
 * slots. Ended slots stay out of use until Compact, and their raised generation makes old handles
 * read as not running.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Clocks.h"
#include "engine/core/Component.h"
#include "engine/core/HookGuard.h"

namespace engine {

namespace {
// Frame times are sums of floats; a wait of 0.1 s at 1/60 s per frame must end after six frames,
// not seven because the sum came out a hair short.
constexpr double kClockTolerance = 1e-6;
}  // namespace

// The exception goes no further than the log. The routine then counts as finished, so its waiters
// are resumed as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (...) {
        ReportException("routine", scheduler != nullptr ? scheduler->slots_[slot].owner : nullptr);
    }
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(NextFrame) {
    wait = detail::WaitKind::Frame;
    // IsDue wants a later frame than this one, so a wait made in frame 10 ends in frame 11 at the
    // earliest, even a wait of zero seconds.
    waitFrame = scheduler->Frame();
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(WaitSeconds w) {
    wait = detail::WaitKind::GameTime;
    waitFrame = scheduler->Frame();
    // Stored as an absolute time: 2 seconds asked for at game time 5 are due at 7.
    target = scheduler->Time().GameTime() + w.seconds;
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = detail::WaitKind::RealTime;
    waitFrame = scheduler->Frame();
    target = scheduler->Time().RealTime() + w.seconds;
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(WaitUntil&& w) {
    wait = detail::WaitKind::Until;
    waitFrame = scheduler->Frame();
    until = std::move(w.condition_);
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = detail::WaitKind::Until;
    waitFrame = scheduler->Frame();
    until = w.condition_;
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(Routine&& child) {
    RoutineScheduler& routines = *scheduler;
    const std::uint32_t self = slot;
    // The child shares this routine's owner, so StopAll for that owner ends both. Start runs the
    // child at once and may grow slots_, hence the indexing afresh afterwards.
    const RoutineHandle started = routines.Start(std::move(child), routines.slots_[self].owner);
    // The child already finished inside Start, so there is nothing to wait for.
    if (!routines.IsRunning(started)) return {true};
    routines.AddWaiter(started, self);
    // Recorded so that End can stop the child along with this routine. The overload taking a
    // RoutineHandle records none, and the routine it awaits runs on if the waiter ends.
    routines.slots_[self].child = started;
    wait = detail::WaitKind::Routine;
    waitFrame = routines.Frame();
    return {};
}

Routine::promise_type::Waiter Routine::promise_type::await_transform(RoutineHandle other) {
    RoutineScheduler& routines = *scheduler;
    // A routine waiting for itself would never be woken.
    if (!routines.IsRunning(other) || other.index == slot) return {true};
    routines.AddWaiter(other, slot);
    wait = detail::WaitKind::Routine;
    waitFrame = routines.Frame();
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Only a routine that was never started still holds its frame here; Start takes the frame
        // over and leaves the handle null.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler(const Clocks& clocks) : clocks_(clocks) {
    slots_.reserve(64);
    order_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

std::uint64_t RoutineScheduler::Frame() const {
    return clocks_.FrameCount();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // Takes ownership of the frame, so that the parameter's destructor does not destroy it.
    Routine::Handle coroutine = std::exchange(routine.handle_, nullptr);
    if (!coroutine) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = coroutine;
    slot.owner = owner;
    slot.firstWaiter = {};
    slot.nextWaiter = {};
    slot.awaiting = {};
    slot.child = {};
    slot.live = true;
    slot.stopRequested = false;
    coroutine.promise().scheduler = this;
    coroutine.promise().slot = index;
    order_.push_back(index);
    ++running_;
    if (owner != nullptr) ++owner->routineCount_;
    // Built before Resume, because a routine that ends during its first run raises the slot's
    // generation; the check below then returns an empty handle.
    const RoutineHandle handle{index, slot.generation};
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.index < slots_.size() && slots_[handle.index].live &&
           slots_[handle.index].generation == handle.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& slot = slots_[handle.index];
    if (slot.resuming) {
        slot.stopRequested = true;  // its frame is on the stack; end it once it suspends
    } else {
        End(handle.index, false);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // The count spares the scan for an owner without routines. A null owner selects the routines
    // started without one.
    if (owner != nullptr && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (slots_[index].live && slots_[index].owner == owner) {
            Stop({index, slots_[index].generation});
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (slots_[index].live) Stop({index, slots_[index].generation});
    }
    Compact();
}

bool RoutineScheduler::IsDue(const Routine::promise_type& promise) const {
    if (Frame() <= promise.waitFrame) return false;
    switch (promise.wait) {
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::GameTime:
            return clocks_.GameTime() + kClockTolerance >= promise.target;
        case detail::WaitKind::RealTime:
            return clocks_.RealTime() + kClockTolerance >= promise.target;
        case detail::WaitKind::Until:
            // An empty condition counts as met.
            return !promise.until || promise.until();
        // These two are not polled: End wakes a routine that awaits another, and None is the state
        // Resume sets while the body runs.
        case detail::WaitKind::Routine:
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass wait at least until the next frame, so the pass can
    // stop at the length the list had when it began.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        if (!slots_[index].live || slots_[index].resuming) continue;
        // A condition is user code: it may stop its own routine, whose frame holds it, so the
        // routine counts as running while the condition is tested.
        slots_[index].resuming = true;
        // The promise lives in the coroutine frame, not in the slot, so this reference holds even
        // if the condition starts routines and slots_ grows.
        const bool due = IsDue(slots_[index].handle.promise());
        slots_[index].resuming = false;
        if (slots_[index].stopRequested) {
            End(index, false);
            continue;
        }
        if (due) Resume(index);
    }
    Compact();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Routine::Handle coroutine = slots_[index].handle;
    slots_[index].resuming = true;
    // Cleared before the body runs, since its next co_await fills these fields again.
    coroutine.promise().wait = detail::WaitKind::None;
    coroutine.promise().until = nullptr;
    ++resumes_;
    coroutine.resume();
    // The routine may have started others, so the slot vector may have moved.
    Slot& slot = slots_[index];
    slot.resuming = false;
    // A finished routine hands over to its waiters now; one stopped while running passes false,
    // and they go on in a later frame.
    if (coroutine.done() || slot.stopRequested) End(index, coroutine.done());
}

// Appends to the tail, so waiters wake in the order they began waiting: if A and then B await T,
// T's firstWaiter is A and A's nextWaiter is B. One link per slot is enough because a routine
// awaits one target at a time.
void RoutineScheduler::AddWaiter(RoutineHandle target, std::uint32_t waiter) {
    Slot& self = slots_[waiter];
    self.awaiting = target;
    self.nextWaiter = {};
    const RoutineHandle handle{waiter, self.generation};
    RoutineHandle* link = &slots_[target.index].firstWaiter;
    while (!link->IsEmpty())
        link = &slots_[link->index].nextWaiter;
    *link = handle;
}

void RoutineScheduler::RemoveWaiter(RoutineHandle target, std::uint32_t waiter) {
    if (!IsRunning(target)) return;
    // Points at the link itself rather than at a slot, so removing the first waiter and a later
    // one is the same step.
    RoutineHandle* link = &slots_[target.index].firstWaiter;
    while (!link->IsEmpty()) {
        if (link->index == waiter) {
            *link = slots_[waiter].nextWaiter;
            return;
        }
        link = &slots_[link->index].nextWaiter;
    }
}

void RoutineScheduler::End(std::uint32_t index, bool resumeWaiter) {
    Slot& slot = slots_[index];
    RoutineHandle waiter = slot.firstWaiter;
    const RoutineHandle child = slot.child;
    // Keeps the generation from before the increment below, which is the one the waiters stored in
    // awaiting.
    const RoutineHandle ended{index, slot.generation};
    // Leaves the list of the routine it was awaiting, which would otherwise run on through a dead
    // slot.
    RemoveWaiter(slot.awaiting, index);
    slot.firstWaiter = slot.nextWaiter = slot.awaiting = {};
    slot.handle.destroy();
    slot.handle = nullptr;
    slot.live = false;
    slot.stopRequested = false;
    ++slot.generation;
    if (slot.owner != nullptr) --slot.owner->routineCount_;
    slot.owner = nullptr;
    --running_;
    ++ended_;
    Stop(child);  // a routine that ends takes the child it was awaiting with it
    // Wake every waiter in waiting order. The next link is read before a waiter resumes; slots
    // go back to the free list only in Compact, so a link cannot be reused meanwhile.
    while (!waiter.IsEmpty()) {
        const RoutineHandle current = waiter;
        waiter = slots_[current.index].nextWaiter;
        if (!IsRunning(current)) continue;
        Slot& awake = slots_[current.index];
        // A waiter resumed earlier in this loop may have changed what this one awaits, so the
        // target is checked again.
        if (!(awake.awaiting == ended)) continue;
        awake.nextWaiter = awake.awaiting = {};
        if (awake.child == ended) awake.child = {};
        if (resumeWaiter && !awake.resuming) {
            Resume(current.index);  // a finished routine hands over in the same frame
        } else {
            // Without this switch the wait would stay Routine, for which IsDue is false, and the
            // waiter would never go on. It is due from the next frame.
            awake.handle.promise().wait = detail::WaitKind::Frame;
            awake.handle.promise().waitFrame = Frame();
        }
    }
}

// Drops ended routines while keeping start order: with 7 ended, 4, 7, 2 becomes 4, 2 and slot 7
// can be reused.
void RoutineScheduler::Compact() {
    if (ended_ == 0) return;
    std::size_t kept = 0;
    for (const std::uint32_t index : order_) {
        if (slots_[index].live) {
            order_[kept++] = index;
        } else {
            free_.push_back(index);
        }
    }
    order_.resize(kept);
    ended_ = 0;
}

}  // namespace engine
