#pragma once
// NewSandboxItem: what the gravity tool holds. A placed unit (or placed building, or car)
// carries one; the tool grabs it (Take), moves it where the view points (Move) and lets it go
// (Put). This base does the moving itself: a held item follows its target and a body under it
// stops simulating while held. The placed units' classes derive from it and add their rules.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Tarnok {

enum class SandboxType { Paper = 0, Enemy = 1, Allies = 2, Vehicle = 3, Building = 4, Weapon = 5 };

class NewSandboxItem : public engine::ComponentOf<NewSandboxItem> {
public:
    SandboxType type = SandboxType::Building;
    bool held = false;

    /// The centre the tool measures to and draws its line to (the object's position here).
    virtual glm::vec3 Center() const;
    virtual void Take();
    virtual void Move(glm::vec3 target);
    virtual void Put();
};

}  // namespace Tarnok
