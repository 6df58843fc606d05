#pragma once
// Hook guard: the boundary between the engine and the code it calls (component hooks, timer
// actions, frame systems, tween and UI callbacks, animation event handlers). An exception that
// leaves such a call is caught there, logged as one error naming what was called, the
// component's type and its object, and dropped: the frame, and every later one, goes on.
//
// While a guarded call runs for a component, that component is the engine's calling component
// (Engine::CallingComponent): timers and tweens made without an owner belong to it.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

/// The unqualified type name of a component, e.g. "Spinner".
std::string ComponentTypeName(const Component& component);

/// Logs the exception being handled (call from a catch block) as
/// "<what> of <Type> on '<object>' threw: <message>". Without a component, the engine's calling
/// component (if any) is named.
void ReportException(std::string_view what, const Component* component);

/// Makes `component` the engine's calling component for its lifetime (null: no change).
class CallingScope {
public:
    explicit CallingScope(Component* component)
        : engine_(component != nullptr ? &component->OwnerEngine() : nullptr) {
        if (engine_ != nullptr) previous_ = std::exchange(engine_->calling_, component);
    }
    ~CallingScope() {
        if (engine_ != nullptr) engine_->calling_ = previous_;
    }
    CallingScope(const CallingScope&) = delete;
    CallingScope& operator=(const CallingScope&) = delete;

private:
    Engine* engine_;
    Component* previous_ = nullptr;
};

/// Runs `call` as `component`'s `what`; false when it threw (the error is logged).
template <class F>
bool Guarded(std::string_view what, Component* component, F&& call) {
    const CallingScope scope(component);
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        ReportException(what, component);
        return false;
    }
}

}  // namespace engine
