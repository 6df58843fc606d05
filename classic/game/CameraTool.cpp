/*
 * Eases a camera toward a point above and behind its target, and does nothing without a target.
 */
#include "classic/game/CameraTool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Classic {

void CameraTool::OnAfterFrame() {
    const engine::GameObject* followed = target.Get();
    if (followed == nullptr) return;
    disPos =
        followed->Position() + followed->Up() * distanceUp - followed->Forward() * distanceAway;
    // A 0.02 s frame at smooth 2 covers 4% of the gap; the clamp stops long frames overshooting.
    const float t = std::clamp(OwnerEngine().Time().DeltaTime() * smooth, 0.0f, 1.0f);
    engine::GameObject& self = Object();
    self.SetPosition(self.Position() + (disPos - self.Position()) * t);
    if (lookAtTarget) self.FaceTowards(followed->Position(), followed->Up());
}

}  // namespace Classic
