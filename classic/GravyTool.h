#pragma once
// GravyTool: the gravity gun's aim, three aim points (ray_U the centre, ray_L and ray_R beside
// it) each casting along its own forward direction. Weapon asks it where a unit may be placed
// (CanGravy / GravyPos), what unit is under the aim (CanMovment) and where a dragged unit goes
// (MovementPos). Queries go to the engine's physics queries; without them every answer is
// "nothing".
//
// Contracts:
//  - CanGravy: all three rays (up to `distance`, layers 0 and 4) hit objects tagged "Concrete",
//    and the side hits' heights are within kFlatTolerance of the centre's.
//  - CanMovment: a ray from ray_U up to kPickRange on GravyGunObject; the hit object when it is
//    a sandbox unit, else its parent when that is a sandbox unit or a turret, else none.
//  - MovementPos: the hit point of a ray from ray_U up to kPickRange on the drag mask, or zero.

#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class PhysicsQueries;
}

namespace Classic {

class GravyTool final : public engine::ComponentOf<GravyTool> {
public:
    static constexpr float kPickRange = 20.0f;
    static constexpr float kFlatTolerance = 0.1f;

    float distance = 100.0f;
    engine::ObjectRef ray_U;
    engine::ObjectRef ray_L;
    engine::ObjectRef ray_R;
    std::optional<engine::RayHit> hit_U;
    std::optional<engine::RayHit> hit_L;
    std::optional<engine::RayHit> hit_R;

    bool CanGravy();
    /// The unit (or turret) object under the aim, null when none.
    engine::GameObject* CanMovment();
    glm::vec3 MovementPos();
    /// The centre hit of the last CanGravy (zero before one hit).
    glm::vec3 GravyPos() const;

    /// Queries to use instead of the engine's (rule tests).
    void UseQueries(engine::PhysicsQueries* queries) { queries_ = queries; }

private:
    engine::PhysicsQueries* Queries() const;
    std::optional<engine::RayHit> Cast(const engine::ObjectRef& from, float range,
                                       engine::LayerMask mask);
    engine::PhysicsQueries* queries_ = nullptr;
};

}  // namespace Classic
