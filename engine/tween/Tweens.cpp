/*
 * Runs value animations from a pool of reusable state slots. Add fills a slot and queues its index
 * in order_; Update then steps the queued tweens once per call, and Finish ends them. Ending a
 * tween only marks it: the slot stays in order_ until the compaction at the end of Update, so
 * callbacks may add or kill tweens while a loop is running. Handles carry a slot index and a
 * generation, and a handle whose generation no longer matches does nothing.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/HookGuard.h"

namespace engine {

Tweens& Tweens::Of(Engine& engine) {
    if (Tweens* tweens = engine.Service<Tweens>()) return *tweens;
    return engine.SetService(std::make_unique<Tweens>(engine));
}

Tweens::Tweens(Engine& engine) : engine_(engine) {
    // Both hooks capture `this`, so the object has to stay at one address for as long as the
    // engine may call them.
    engine_.AddFrameSystem([this] { Update(); });
    engine_.AddSceneChangeHook([this] { KillUnbound(); });
}

// Takes a slot from free_ before growing the pool. `begin` is stored, not called, so the start
// value is read only when the tween really starts.
Tween Tweens::Add(std::function<Apply()> begin, double duration, const ObjectRef& target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(states_.size());
        states_.push_back(std::make_unique<Tween::State>());
    }
    Tween::State& state = *states_[index];
    // The generation survives the reset; starting again from 1 could make an old handle to this
    // slot match the new tween.
    const std::uint32_t generation = state.generation;
    state = Tween::State{};
    state.generation = generation;
    state.begin = std::move(begin);
    state.duration = std::max(0.0, duration);
    state.target = target;
    state.bound = !target.IsEmpty();
    // To always passes an empty target, so object tweens may also get the calling component as
    // owner here, until their SetTarget call replaces it.
    if (Component* calling = engine_.CallingComponent(); calling != nullptr && !state.bound) {
        state.owner = Ref<Component>(calling);
        state.owned = true;
    }
    // Update skips a tween whose madeInFrame is not below the current frame, so its first step
    // comes a frame later.
    state.madeInFrame = engine_.Time().FrameCount();
    state.live = true;
    order_.push_back(index);
    return Tween(this, index, generation);
}

namespace {
template <class Get, class Set>
auto ObjectValue(const ObjectRef& target, Get get, Set set) {
    // Both lambdas hold a handle instead of a pointer. The getter dereferences it unchecked and
    // relies on Update and Kill testing the bound target before they call `begin`; the setter
    // tests for itself.
    return std::make_pair([target, get] { return get(*target.Get()); },
                          [target, set](auto value) {
                              if (GameObject* object = target.Get()) set(*object, value);
                          });
}
}  // namespace

Tween Tweens::Move(GameObject& object, const glm::vec3& end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.Position(); },
        [](GameObject& o, glm::vec3 v) { o.SetPosition(v); });
    // Binding to the object drops any component owner, so the tween lives as long as the object,
    // not the component that started it.
    return To<glm::vec3>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::MoveLocal(GameObject& object, const glm::vec3& end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.LocalPosition(); },
        [](GameObject& o, glm::vec3 v) { o.SetLocalPosition(v); });
    return To<glm::vec3>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::Rotate(GameObject& object, const glm::quat& end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.Rotation(); },
        [](GameObject& o, glm::quat v) { o.SetRotation(v); });
    return To<glm::quat>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::RotateLocal(GameObject& object, const glm::quat& end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.LocalRotation(); },
        [](GameObject& o, glm::quat v) { o.SetLocalRotation(v); });
    return To<glm::quat>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::Scale(GameObject& object, const glm::vec3& end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.LocalScale(); },
        [](GameObject& o, glm::vec3 v) { o.SetLocalScale(v); });
    return To<glm::vec3>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::ScaleX(GameObject& object, float end, double duration) {
    auto [get, set] = ObjectValue(
        object.Handle(), [](GameObject& o) { return o.LocalScale().x; },
        [](GameObject& o, float x) {
            // Reads the scale again at each step, so changes made to y and z meanwhile are kept.
            glm::vec3 scale = o.LocalScale();
            scale.x = x;
            o.SetLocalScale(scale);
        });
    return To<float>(get, set, end, duration).SetTarget(object.Handle());
}

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float end,
                    double duration) {
    return To<float>(std::move(get), std::move(set), end, duration);
}

Tween Tweens::Int(std::function<int()> get, std::function<void(int)> set, int end,
                  double duration) {
    return To<int>(std::move(get), std::move(set), end, duration);
}

Tween Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end,
                      double duration) {
    return To<Color>(std::move(get), std::move(set), end, duration);
}

Tween Tweens::Alpha(std::function<Color()> get, std::function<void(Color)> set, float end,
                    double duration) {
    // The other channels are read again at every step, so a tint changed meanwhile stays.
    auto getAlpha = [get] { return get().a; };
    // Calls the getter at every step, not just at the start, so whatever it captures must stay
    // valid for the whole tween.
    auto setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return To<float>(getAlpha, setAlpha, end, duration);
}

void Tweens::Update() {
    const Clocks& clocks = engine_.Time();
    const std::uint64_t frame = clocks.FrameCount();
    // Fixed before the loop: callbacks may append to order_, and those new entries wait for a
    // later call.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween::State& state = *states_[order_[i]];
        if (!state.live || state.madeInFrame >= frame) continue;
        // Tested before any callback runs, since the getter, setter and callbacks may use the
        // object or component that is gone.
        if ((state.bound && !state.target) || (state.owned && !state.owner)) {
            state.live = false;  // its object or owner is gone: no more calls
            ++state.generation;
            dirty_ = true;
            continue;
        }
        Component* owner = state.owned ? state.owner.Get() : nullptr;
        // A step that reports failure ends the tween without its completion call. Finish clears
        // `live` before it calls onComplete, so a failure in there does not end the tween twice.
        if (!Guarded("tween", owner, [&] { Step(state, clocks); }) && state.live) {
            Finish(state, false);
        }
    }
    // Compacts in place and keeps the order: [4, 7, 2] with 7 ended becomes [4, 2], and 7 goes to
    // free_. Slots are released only here, after the loop, so Add cannot reuse one while its own
    // callback is still running.
    if (dirty_) {
        std::size_t kept = 0;
        for (const std::uint32_t index : order_) {
            if (states_[index]->live) {
                order_[kept++] = index;
            } else {
                free_.push_back(index);
            }
        }
        order_.resize(kept);
        dirty_ = false;
    }
}

void Tweens::Step(Tween::State& state, const Clocks& clocks) {
    state.elapsed += clocks.Delta(state.clock);
    // `elapsed` includes the delay. The small tolerance lets a sum of frame times that lands just
    // short through rounding count as having arrived.
    if (state.elapsed + 1e-9 < state.delay) return;
    if (!state.started) {
        state.started = true;
        state.apply = state.begin();
    }
    const double run = state.elapsed - state.delay;
    // A zero duration finishes on the first step and never reaches the division. With delay 0.5,
    // duration 1 and elapsed 0.75, run is 0.25 and so is t.
    const bool done = state.duration <= 0.0 || run + 1e-9 >= state.duration;
    const float t = done ? 1.0f : static_cast<float>(run / state.duration);
    // Resolved at each step, so SetDefaultEase also affects tweens already running.
    const Ease ease = state.ease == Ease::Default ? defaultEase_ : state.ease;
    state.apply(Evaluate(ease, t));
    if (state.onUpdate) state.onUpdate();
    // The setter or onUpdate may have killed the tween, in which case it must not complete as
    // well.
    if (done && state.live) Finish(state, true);
}

void Tweens::KillUnbound() {
    for (const std::uint32_t index : order_) {
        Tween::State& state = *states_[index];
        // Passing false runs no completion callback, so order_ is not extended by one during this
        // range loop.
        if (state.live && !state.bound && !state.owned) Finish(state, false);
    }
}

// The tween becomes inactive before onComplete runs, so the callback already sees its handle as
// dead and cannot kill it again. Moving the callback out of the slot also drops it when `complete`
// is false.
void Tweens::Finish(Tween::State& state, bool complete) {
    state.live = false;
    ++state.generation;
    dirty_ = true;
    std::function<void()> onComplete = std::move(state.onComplete);
    if (complete && onComplete) onComplete();
}

int Tweens::KillAll(const ObjectRef& target, bool complete) {
    int killed = 0;
    // Loops by index because a completion callback may add tweens, and growing order_ would
    // invalidate iterators.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Tween::State& state = *states_[order_[i]];
        if (state.live && state.bound && state.target.Key() == target.Key()) {
            Tween(this, order_[i], state.generation).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void Tweens::KillEverything() {
    for (const std::uint32_t index : order_) {
        Tween::State& state = *states_[index];
        if (state.live) Finish(state, false);
    }
}

std::size_t Tweens::ActiveCount() const {
    std::size_t count = 0;
    // Ended tweens stay in order_ until the next compaction, so its size would count too many.
    for (const std::uint32_t index : order_)
        count += states_[index]->live ? 1 : 0;
    return count;
}

// --- Tween handle -------------------------------------------------------------------------------

Tween::State* Tween::Find() const {
    if (owner_ == nullptr || index_ >= owner_->states_.size()) return nullptr;
    State* state = owner_->states_[index_].get();
    // A handle made at generation 1 stops matching when Finish raises the slot to 2, even after a
    // new tween has taken the slot over.
    return state->live && state->generation == generation_ ? state : nullptr;
}

bool Tween::IsActive() const {
    return Find() != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (State* state = Find()) state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    // Step subtracts the delay afresh each time, so changing it on a running tween shifts its
    // progress.
    if (State* state = Find()) state->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetClock(ClockKind clock) {
    if (State* state = Find()) state->clock = clock;
    return *this;
}

Tween& Tween::SetTarget(const ObjectRef& target) {
    if (State* state = Find()) {
        state->target = target;
        // An empty target only unbinds. An owner dropped by an earlier binding is not restored,
        // which leaves the tween to end at the next scene change.
        state->bound = !target.IsEmpty();
        if (state->bound) {
            state->owner = nullptr;
            state->owned = false;
        }
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (State* state = Find()) state->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (State* state = Find()) state->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    State* state = Find();
    if (state == nullptr) return;
    if (complete && (!state->bound || state->target)) {
        // A tween still waiting for its first step has no `apply` yet, so `begin` must build it
        // before the jump to the end.
        if (!state->started) {
            state->started = true;
            state->apply = state->begin();
        }
        // Skips the ease, since Evaluate returns 1 at the end for any curve.
        state->apply(1.0f);
        if (state->onUpdate) state->onUpdate();
    }
    owner_->Finish(*state, complete);
}

}  // namespace engine
