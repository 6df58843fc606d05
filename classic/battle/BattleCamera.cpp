/*
 * Eases a camera point between a near and a far distance. ChangeState picks the goal and starts
 * the ticker; OnFrame moves the point once per due tick and stops the ticker on arrival.
 */
#include "classic/battle/BattleCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Classic {

void BattleCamera::OnCreated() {
    instance = engine::Ref<BattleCamera>(this);
}

void BattleCamera::OnDestroyed() {
    if (instance.Get() == this) instance = {};
}

float BattleCamera::TargetZ() const {
    if (mapIndex == 0) return far_Distance ? -8.0f : -5.0f;
    return far_Distance ? -5.0f : -3.0f;
}

void BattleCamera::ChangeState(bool far) {
    if (far == far_Distance && ticker_.IsRunning()) return;
    // A resting camera asked for its current state restarts only if the point is off the goal, as
    // after a change of mapIndex.
    if (far == far_Distance) {
        const engine::GameObject* point = camera.Get();
        if (point == nullptr || point->LocalPosition().z == TargetZ()) return;
    }
    far_Distance = far;
    ticker_.Start(OwnerEngine().Time());
}

void BattleCamera::OnFrame() {
    engine::GameObject* point = camera.Get();
    if (point == nullptr || !ticker_.IsRunning()) return;
    const float goal = TargetZ();
    for (int ticks = ticker_.Due(OwnerEngine().Time()); ticks > 0; --ticks) {
        glm::vec3 local = point->LocalPosition();
        // From -5 towards -8 the first two ticks give -5.75 and -6.3125.
        local = local + (glm::vec3(0.0f, 0.0f, goal) - local) * kStep;
        if (std::abs(local.z - goal) <= 1e-6f * std::abs(goal)) {
            point->SetLocalPosition({0.0f, 0.0f, goal});
            ticker_.Stop();
            return;
        }
        point->SetLocalPosition(local);
    }
}

}  // namespace Classic
