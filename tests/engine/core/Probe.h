#pragma once
// Test helper: a component that writes "<object>.<hook>" into a shared log, and can run an
// action in its frame hook.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::test {

using HookLog = std::vector<std::string>;

class Probe final : public ComponentOf<Probe> {
public:
    explicit Probe(HookLog* hookLog = nullptr) : log(hookLog) {}
    HookLog* log = nullptr;
    std::function<void(Probe&)> onFrame;

    void OnCreated() override { Write("created"); }
    void OnEnabled() override { Write("enabled"); }
    void OnStart() override { Write("start"); }
    void OnPhysicsStep() override { Write("physics"); }
    void OnFrame() override {
        Write("frame");
        if (onFrame) onFrame(*this);
    }
    void OnAfterFrame() override { Write("after"); }
    void OnDisabled() override { Write("disabled"); }
    void OnDestroyed() override { Write("destroyed"); }
    void OnProgramEnd() override { Write("end"); }

    void Write(const char* hook) {
        if (log != nullptr) log->push_back(Object().Name() + "." + hook);
    }
};

/// Adds a probe writing to `log` to a new object called `name`.
inline Probe* AddProbe(Engine& engine, HookLog& log, std::string name,
                       GameObject* parent = nullptr) {
    return engine.CreateObject(std::move(name), parent)->Add<Probe>(&log);
}

}  // namespace engine::test
