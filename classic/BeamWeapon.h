#pragma once
// BeamWeapon: the turret's beam. Every frame while `shooting` it casts from `unit` forward up to
// kRange on every layer but 17; the hit effect sits on the hit; a hit "Enemy" sandbox unit that
// is not invincible loses `damage` once per `interval` seconds (attacker = the beam). The line's
// far end is the hit distance, or kNoHitLength without a hit. Not shooting hides both effects.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class LineView;
class PhysicsQueries;
}  // namespace engine

namespace Classic {

class BeamWeapon final : public engine::ComponentOf<BeamWeapon> {
public:
    static constexpr float kRange = 800.0f;
    static constexpr float kNoHitLength = 500.0f;

    float damage = 90.0f;
    engine::ObjectRef unit;
    engine::ObjectRef hitEffect;
    engine::ObjectRef shootEffect;
    engine::Ref<engine::LineView> beamLine;
    bool shooting = false;
    glm::vec3 linePosition{0.0f};
    /// The damage period, seconds.
    double interval = 0.5;
    bool hasDamage = true;

    void UseQueries(engine::PhysicsQueries* queries) { queries_ = queries; }
    void OnFrame() override;

private:
    double left_ = 0.0;
    engine::PhysicsQueries* queries_ = nullptr;
};

}  // namespace Classic
