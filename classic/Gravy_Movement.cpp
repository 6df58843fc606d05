/*
 * Moves the dragged object to the aim point each frame. The kind of target is looked up once, on
 * the first frame after SetTarget, and the result is reused until the target changes or is gone.
 * The aim comes from the component's own tool or, failing that, from the current character's.
 */
#include "classic/Gravy_Movement.h"

#include "classic/Character.h"
#include "classic/GravyTool.h"
#include "classic/SandboxLink.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/GameObject.h"

namespace Classic {

void Gravy_Movement::SetTarget(engine::GameObject* object) {
    target = object;
    // Forces a new lookup. Assigning `target` directly from one object to another would keep the
    // old unit and offset.
    looked_ = false;
    if (object == nullptr) {
        item_0 = nullptr;
        item_1 = false;
    }
}

void Gravy_Movement::OnFrame() {
    engine::GameObject* moved = target.Get();
    if (moved == nullptr) {
        item_0 = nullptr;
        item_1 = false;
        looked_ = false;
        return;
    }
    if (!looked_) {
        looked_ = true;
        item_0 = moved->Get<SandboxItem>();
        const SandboxLink* link = SandboxLink::Current();
        item_1 =
            item_0.Get() == nullptr && link != nullptr && link->TurretOffset(*moved, turretOffset_);
    }
    GravyTool* aimTool = gravyTool.Get();
    if (aimTool == nullptr) {
        const Character* self = Character::Instance();
        aimTool = self != nullptr ? self->gravyTool.Get() : nullptr;
    }
    if (aimTool == nullptr) return;
    const glm::vec3 aim = aimTool->MovementPos();
    if (aim == glm::vec3(0.0f)) return;
    glm::vec3 offset(0.0f);
    if (const SandboxItem* unit = item_0.Get()) {
        offset = unit->OffsetPos;
    } else if (item_1) {
        offset = turretOffset_;
    } else {
        moved->SetPosition(aim);
        offsetPos = aim;
        return;
    }
    // With aim (4, 1, 6), offset (0.5, 0, -0.5) and the object at height 2, it moves to (4.5, 2,
    // 5.5) and offsetPos becomes (4, 2, 6).
    const glm::vec3 next(aim.x + offset.x, moved->Position().y, aim.z + offset.z);
    moved->SetPosition(next);
    offsetPos = next - offset;
}

}  // namespace Classic
