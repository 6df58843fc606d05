#pragma once
// Tweens: value animations driven by the engine frame (they advance right after the OnFrame
// hooks). A tween moves a value from its value at the start (read when any delay has passed)
// to an end value over a duration, on the game or the real clock, along an ease curve:
//
//   engine::Tweens& tweens = engine::Tweens::Of(engine);
//   tweens.ScaleX(*bar, 1.0f, 0.2).OnComplete([&] { ... });
//   tweens.Int([&] { return shown; }, [&](int v) { shown = v; }, target, 0.5)
//       .SetEase(engine::Ease::OutSine).SetClock(engine::ClockKind::Real).OnUpdate(refresh);
//   tween.Kill();            // stops where it is, no completion call
//
// A tween made during a frame first advances in the next frame. A tween bound to an object
// (every object tween, or SetTarget) dies silently once that object is destroyed. A value tween
// (Float, Int, ColorTo, Alpha, To) made while a component's hook runs belongs to that component
// and dies silently with it, so its callbacks may capture the component's `this`; one made
// outside every hook, with no target, ends at the next scene change. Rotations go the shortest
// way. Callbacks may make and kill tweens; one that throws is logged and ends its own tween.

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweens;

/// Handle to one tween; setters chain. Reads as inactive once the tween completed or was killed.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    Tween& SetClock(ClockKind clock);
    /// Kills the tween silently once `target` is destroyed (in place of the component that
    /// made it).
    Tween& SetTarget(const ObjectRef& target);
    /// Called after every step of the value (also the last).
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once when the end value is reached.
    Tween& OnComplete(std::function<void()> callback);

    /// Stops the tween; with `complete` it jumps to the end value and calls its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class Tweens;
    Tween(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}
    struct State;
    State* Find() const;

    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class Tweens {
public:
    /// The tween system of `engine`, made and attached on first use.
    static Tweens& Of(Engine& engine);
    explicit Tweens(Engine& engine);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Animates any value that the interpolation below knows (float, double, int, vectors,
    /// quaternions, colours) through a getter and a setter.
    template <class V>
    Tween To(std::function<V()> get, std::function<void(V)> set, V end, double duration);

    Tween Move(GameObject& object, const glm::vec3& end, double duration);       // world position
    Tween MoveLocal(GameObject& object, const glm::vec3& end, double duration);  // local position
    Tween Rotate(GameObject& object, const glm::quat& end, double duration);     // world rotation
    Tween RotateLocal(GameObject& object, const glm::quat& end, double duration);
    Tween Scale(GameObject& object, const glm::vec3& end, double duration);  // local scale
    Tween ScaleX(GameObject& object, float end, double duration);
    Tween Float(std::function<float()> get, std::function<void(float)> set, float end,
                double duration);
    Tween Int(std::function<int()> get, std::function<void(int)> set, int end, double duration);
    Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end,
                  double duration);
    /// Only the alpha of a colour moves.
    Tween Alpha(std::function<Color()> get, std::function<void(Color)> set, float end,
                double duration);

    /// Kills every tween bound to `target`; returns how many.
    int KillAll(const ObjectRef& target, bool complete = false);
    void KillEverything();
    std::size_t ActiveCount() const;

    /// The ease used by Ease::Default (OutQuad unless changed).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Default ? Ease::OutQuad : ease; }

    /// Advances every tween by this frame's time (called by the engine frame).
    void Update();

private:
    friend class Tween;
    using Apply = std::function<void(float)>;
    Tween Add(std::function<Apply()> begin, double duration, const ObjectRef& target);
    void Finish(Tween::State& state, bool complete);
    void Step(Tween::State& state, const Clocks& clocks);
    /// Scene change: ends every tween with neither a target nor an owner.
    void KillUnbound();

    Engine& engine_;
    std::vector<std::unique_ptr<Tween::State>> states_;  // stable while callbacks run
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> free_;
    Ease defaultEase_ = Ease::OutQuad;
    bool dirty_ = false;
};

struct Tween::State {
    std::function<Tweens::Apply()> begin;
    Tweens::Apply apply;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    ObjectRef target;
    Ref<Component> owner;  // the component whose hook made it
    double duration = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    std::uint64_t madeInFrame = 0;
    std::uint32_t generation = 1;
    Ease ease = Ease::Default;
    ClockKind clock = ClockKind::Game;
    bool live = false;
    bool started = false;
    bool bound = false;
    bool owned = false;
};

namespace tween_detail {
inline float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}
inline double Lerp(double a, double b, float k) {
    return a + (b - a) * k;
}
inline int Lerp(int a, int b, float k) {
    return static_cast<int>(std::lround(static_cast<double>(a) + static_cast<double>(b - a) * k));
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float k) {
    return a + (b - a) * k;
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float k) {
    return a + (b - a) * k;
}
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float k) {
    return a + (b - a) * k;
}
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float k) {
    return glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, k);  // the shortest way
}
inline Color Lerp(const Color& a, const Color& b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}
}  // namespace tween_detail

template <class V>
Tween Tweens::To(std::function<V()> get, std::function<void(V)> set, V end, double duration) {
    return Add(
        [get = std::move(get), set = std::move(set), end]() -> Apply {
            const V start = get();
            return [start, end, set](float k) { set(tween_detail::Lerp(start, end, k)); };
        },
        duration, ObjectRef{});
}

}  // namespace engine
