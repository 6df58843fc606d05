#pragma once
// SandboxActor: the classic sandbox manager as the free-roam screen and vehicles see it (erase,
// stop the fight, whether one runs). The Game scene puts the adapter over the sandbox manager on
// its object; rule tests put a recording stand-in there. Callers do nothing when there is none.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxActor : public engine::Component {
public:
    static SandboxActor* Current() { return current.Get(); }

    virtual void Erase() = 0;
    virtual void StopFight() = 0;
    virtual bool Fighting() const = 0;

    void OnCreated() override { current = engine::Ref<SandboxActor>(this); }

protected:
    SandboxActor() = default;
    SandboxActor(const SandboxActor&) = default;

private:
    static inline engine::Ref<SandboxActor> current;
};

}  // namespace Classic
