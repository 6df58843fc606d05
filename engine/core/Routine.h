#pragma once
// Routines: resumable sequences written as C++20 coroutines, owned by a component (or by the
// engine). A routine is a function returning `Routine` that waits with co_await:
//
//   engine::Routine Blink(engine::GameObject& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.SetActive(false);
//           co_await engine::WaitSeconds{0.5};      // game time
//           light.SetActive(true);
//           co_await engine::WaitRealSeconds{0.5};  // real time
//       }
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[&] { return light.ActiveSelf(); }};
//       co_await OtherRoutine();                     // runs it, resumes when it has ended
//   }
//   RoutineHandle h = component->StartRoutine(Blink(obj));
//
// Start runs the routine at once, on the caller's stack, up to its first wait. Every wait ends
// in a later frame: the first frame whose clock has reached the target (a frame wait: the next
// frame). Due routines resume once per frame after the frame steps, in the order they were
// started. A routine stops for good when its owner's object is deactivated or destroyed, when
// stopped by handle, or when all routines of its owner are stopped. Waiting allocates nothing
// (a WaitUntil condition larger than std::function's small buffer is the exception).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Clocks;
class RoutineScheduler;

/// Names one started routine. Empty handles name nothing; a handle of an ended routine reads
/// as not running, even after its slot was reused.
struct RoutineHandle {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;
    bool IsEmpty() const { return index == 0xffffffffu; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Wait for the next frame.
struct NextFrame {};
/// Wait for `seconds` of game time.
struct WaitSeconds {
    double seconds = 0.0;
};
/// Wait for `seconds` of real (unscaled) time.
struct WaitRealSeconds {
    double seconds = 0.0;
};
/// Wait until `condition` holds; it is tested once per frame, from the next frame on.
///
/// g++ 12 destroys some temporaries of a co_await expression twice (closures and aggregates).
/// So WaitUntil is not an aggregate, and a lambda written inside the co_await may only capture
/// what needs no destructor (references, `this`, numbers, pointers); to capture a shared_ptr or
/// a string by value, name the lambda first:  auto ready = [load] { ... }; co_await
/// WaitUntil{ready}; The constructor refuses the unsafe form at compile time.
class WaitUntil {
public:
    template <class F>
    requires std::is_invocable_r_v<bool, F&> WaitUntil(F&& condition)
        : condition_(std::forward<F>(condition)) {
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "WaitUntil: a temporary condition must capture nothing with a destructor "
                      "(capture by reference, or name the lambda first)");
    }
    WaitUntil(const WaitUntil& other) : condition_(other.condition_) {}
    WaitUntil(WaitUntil&& other) noexcept : condition_(std::move(other.condition_)) {}
    WaitUntil& operator=(const WaitUntil&) = delete;
    ~WaitUntil() {}

private:
    friend class Routine;
    std::function<bool()> condition_;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Until, Routine };
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        detail::WaitKind wait = detail::WaitKind::None;
        std::uint64_t waitFrame = 0;
        double target = 0.0;
        std::function<bool()> until;
        RoutineHandle awaited;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Waiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Waiter await_transform(NextFrame);
        Waiter await_transform(WaitSeconds wait);
        Waiter await_transform(WaitRealSeconds wait);
        // By reference: a by-value aggregate holding a std::function is destroyed twice in a
        // co_await by the compiler we use (g++ 12).
        Waiter await_transform(WaitUntil&& wait);
        Waiter await_transform(const WaitUntil& wait);
        /// Starts `child` (same owner) and resumes when it has ended.
        Waiter await_transform(Routine&& child);
        /// Resumes when the routine `other` has ended (at once if it is not running). Any number of
        /// routines may await one.
        Waiter await_transform(RoutineHandle other);
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is discarded without running.
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// Runs the routines of one engine. Component::StartRoutine and Engine::StartRoutine are the
/// usual entry points; the frame loop calls ResumeDue once per frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clocks& clocks);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` owned by `owner` (null: owned by the engine) and runs it to its first
    /// wait. The handle is empty when the routine ended before its first wait.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    /// Stops every routine owned by `owner`.
    void StopAll(const Component* owner);
    /// Stops every routine (engine shutdown).
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;

    /// Resumes every routine whose wait has ended, in start order.
    void ResumeDue();

    /// Routines running now.
    std::size_t Count() const { return running_; }
    /// Resumptions so far, counting the first run of each routine.
    std::uint64_t ResumeCount() const { return resumes_; }

private:
    friend struct Routine::promise_type;
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        // Routines awaiting this one, as a list through their nextWaiter (waiting order), so
        // any number of them wait without allocating.
        RoutineHandle firstWaiter;
        RoutineHandle nextWaiter;  // the next routine awaiting the same one as this
        RoutineHandle awaiting;    // the routine this one awaits
        RoutineHandle child;       // the routine this one started and awaits
        bool live = false;
        bool resuming = false;
        bool stopRequested = false;
    };

    bool IsDue(const Routine::promise_type& promise) const;
    void AddWaiter(RoutineHandle target, std::uint32_t waiter);
    void RemoveWaiter(RoutineHandle target, std::uint32_t waiter);
    void Resume(std::uint32_t index);
    void End(std::uint32_t index, bool resumeWaiter);
    void Release(std::uint32_t index);
    std::uint64_t Frame() const;
    const Clocks& Time() const { return clocks_; }
    void Compact();

    const Clocks& clocks_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> order_;  // live and recently ended slots, in start order
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    std::size_t ended_ = 0;  // ended slots still listed in order_
    std::uint64_t resumes_ = 0;
};

}  // namespace engine
