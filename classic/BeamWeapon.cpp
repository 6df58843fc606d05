/*
 * Runs a continuous ray weapon one frame at a time: first the damage cooldown, then the effects,
 * the cast and the harm, and last the drawn line. Cooldown and harm share hasDamage, which a
 * struck enemy clears and the countdown sets again. The length found by the cast decides where the
 * line ends.
 */
#include "classic/BeamWeapon.h"

#include "classic/ClassicLayers.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/LineView.h"

namespace Classic {

namespace {
void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}
}  // namespace

void BeamWeapon::OnFrame() {
    const float dt = OwnerEngine().Time().DeltaTime();
    // Counted before the shooting test, so the cooldown also runs while the beam is off; switching
    // it off and on within the interval wins no extra hit.
    if (!hasDamage) {
        left_ -= dt;
        if (left_ <= 1e-6) hasDamage = true;
    }
    if (!shooting) {
        SetShown(hitEffect, false);
        SetShown(shootEffect, false);
        if (engine::LineView* line = beamLine.Get()) line->visible = false;
        return;
    }
    SetShown(shootEffect, true);
    const engine::GameObject* origin = unit.Get();
    if (origin == nullptr) origin = &Object();
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    engine::PhysicsQueries& queries = queries_ != nullptr ? *queries_ : physics.Queries();
    const auto hit =
        queries.RayCast(origin->Position(), origin->Forward(), kRange, ClassicLayers::kBeam);
    float length = kNoHitLength;
    if (hit) {
        linePosition = hit->point;
        if (engine::GameObject* effect = hitEffect.Get()) {
            effect->SetPosition(hit->point);
            effect->SetActive(true);
        }
        engine::GameObject* struck = physics.ObjectOf(hit->hit);
        // The period is spent on the tag alone, before the unit is looked up, so an invincible
        // target uses it up too.
        if (struck != nullptr && struck->CompareTag("Enemy") && hasDamage) {
            hasDamage = false;
            left_ = interval;
            SandboxItem* target = struck->Get<SandboxItem>();
            if (target == nullptr && struck->Parent() != nullptr) {
                target = struck->Parent()->Get<SandboxItem>();
            }
            if (target != nullptr && !target->invincible) {
                target->attacker = engine::ObjectRef(&Object());
                target->currHealth -= damage;
            }
        }
        // A hit at 650 draws a line of 650, longer than the 500 drawn for a miss.
        if (hit->point != glm::vec3(0.0f)) length = hit->distance;
    } else {
        linePosition = glm::vec3(0.0f);
        SetShown(hitEffect, false);
    }
    if (engine::LineView* line = beamLine.Get()) {
        line->visible = true;
        line->SetPoints(origin->Position(), origin->Position() + origin->Forward() * length);
    }
}

}  // namespace Classic
