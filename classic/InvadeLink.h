#pragma once
// InvadeLink: what the shared bullets ask of the Invade scene (InvadeMgr and its units,
// InvadeItem). The Invade mode implements it; every call has a default. The classic character
// takes no part in Invade.

#include <glm/vec3.hpp>

#include "classic/ModeLink.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace Classic {

class InvadeLink : public ModeLink<InvadeLink> {
public:
    /// A match is running (enemy rockets blast only then).
    virtual bool MatchRunning() const { return false; }
    /// Hurts the InvadeItem on `struck` or its parent; false when it has none.
    virtual bool HurtItem(engine::GameObject& /*struck*/, float /*damage*/,
                          engine::ObjectRef /*attacker*/) {
        return false;
    }
    /// An explosion push of `force` from `origin` (radius `radius`) on the InvadeItem on `struck`.
    virtual void Push(engine::GameObject& /*struck*/, float /*force*/, glm::vec3 /*origin*/,
                      float /*radius*/) {}
    /// The object holding the InvadeItem that `struck` belongs to (a blast hurts each once, however
    /// many colliders it has); `struck` itself by default.
    virtual engine::GameObject* UnitOf(engine::GameObject& struck) const { return &struck; }
};

}  // namespace Classic
