#pragma once
// Gravy_Movement: the object the gravity gun drags follows the aim, every frame while `target`
// is set. Weapon::Gravy sets and clears the target; the weapon's laser ends at offsetPos.
//
// Contract: aim = GravyTool::MovementPos(); a zero aim changes nothing. With o the target's
// OffsetPos (its sandbox unit's, or its turret's through the free-roam link), the target moves to
// (aim.x + o.x, its own height, aim.z + o.z) and offsetPos = that position - o. A target with
// neither moves straight to the aim point.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class GravyTool;
class SandboxItem;

class Gravy_Movement final : public engine::ComponentOf<Gravy_Movement> {
public:
    engine::ObjectRef target;
    engine::Ref<GravyTool> gravyTool;
    engine::Ref<SandboxItem> item_0;
    /// The target holds a turret (its offset comes through the free-roam link).
    bool item_1 = false;
    glm::vec3 offsetPos{0.0f};

    void SetTarget(engine::GameObject* object);
    void OnFrame() override;

private:
    bool looked_ = false;
    glm::vec3 turretOffset_{0.0f};
};

}  // namespace Classic
