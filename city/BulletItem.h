#pragma once
// BulletItem: a pooled projectile of the shooters and the hammer. Init launches it along the
// player's look direction; past `distance` from its start it goes back to the pool without an
// effect; on its first contact it hurts (the struck object, or everything around for the rocket
// and the hand blaster), asks the struck voxel object for a cut and goes back with its impact
// effect. It ends once per launch (the `inited` guard).
//
// Cut rule: nothing under `minCollisionRelative` of relative speed; the radius is
// destructionRadius (times relative speed x 0.1 with useRelativeVelocity), in world units
// divided by the voxel size with useObjScale; from the contact point into the struck surface.

#include <glm/vec3.hpp>

#include "city/GlobalTool.h"
#include "city/Weapons.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "voxel/jobs/DestructionData.h"

namespace Tarnok {

class BulletItem final : public engine::ComponentOf<BulletItem> {
public:
    static constexpr float kStingerRadius = 12.0f;
    static constexpr float kStingerFull = 5.0f;
    static constexpr float kHandRadius = 10.0f;

    float minCollisionRelative = 1.0f;
    float destructionRadius = 10.0f;
    bool useRelativeVelocity = false;
    bool useObjScale = false;
    Frangor::Destruction::DestructionType destructionType =
        Frangor::Destruction::DestructionType::Sphere;
    BulletType type = BulletType::Normal;
    float speed = 10.0f;
    /// Impact effect template (an ExplosionItem), optional.
    engine::ObjectRef particle;
    bool inited = false;
    float distance = 0.0f;
    float damage = 0.0f;
    glm::vec3 initPos{0.0f};
    engine::LayerMask layerMask_Damage = 66624;

    void Init(float dis, float dmg);
    /// Splash damage of a rocket / hand blaster at distance d (before truncation).
    static float SplashDamage(BulletType type, float d, float damage);
    void Recycle(bool withImpact);

    void OnFrame() override;
    void OnContactEnter(const engine::Contact& contact) override;

private:
    void Splash(float radius);
    BlastScratch scratch_;
};

}  // namespace Tarnok
