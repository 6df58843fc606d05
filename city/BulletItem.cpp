/*
 * Carries a projectile through one launch: Init sets it moving, and it ends either in OnFrame by
 * distance or in OnContactEnter by a hit. A hit deals damage first, then cuts the struck voxel
 * object, then recycles the bullet. Both endings go through Recycle, whose inited check makes the
 * first one win.
 */
#include "city/BulletItem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "city/ExplosionItem.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/Player.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "shell/PoolMgr.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

void BulletItem::Init(float dis, float dmg) {
    distance = dis;
    damage = dmg;
    // The bullet must already be at its muzzle position when Init is called, since the range is
    // measured from here.
    initPos = Object().Position();
    if (engine::RigidBody* body = Get<engine::RigidBody>())
        body->SetVelocity(Player::LookDir() * speed);
    inited = true;
}

// A Stinger deals full damage up to distance 5, then drops at once onto a line that reaches 0 at
// 12: with 100 damage, 5 gives 100 and 6 gives 50. Other kinds fall from the centre, so 3 gives
// 70.
float BulletItem::SplashDamage(BulletType kind, float d, float dmg) {
    float r = 0.0f;
    if (kind == BulletType::Stinger)
        r = d <= kStingerFull ? 0.0f : d / kStingerRadius;
    else
        r = d / kHandRadius;
    // The ratio is capped at 1 because a collider can touch the sphere while its health's position
    // lies outside it; uncapped, the damage would turn negative.
    return (1.0f - std::min(r, 1.0f)) * dmg;
}

void BulletItem::OnFrame() {
    // This is the straight distance from the start, not the length of the path flown.
    if (inited && glm::distance(Object().Position(), initPos) > distance) Recycle(false);
}

void BulletItem::Splash(float radius) {
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const glm::vec3 at = Object().Position();
    const std::size_t found =
        physics.Queries().OverlapSphereInto(at, radius, scratch_.hits, layerMask_Damage);
    scratch_.Clear();
    for (std::size_t i = 0; i < std::min(found, scratch_.hits.size()); ++i) {
        const engine::GameObject* object = physics.ObjectOf(scratch_.hits[i]);
        HealthItem* health = object != nullptr ? GlobalTool::HealthOf(*object) : nullptr;
        // A target with several colliders is hurt once.
        if (health == nullptr || !BlastScratch::First(scratch_.hurt, health)) continue;
        const float d = glm::distance(at, health->Object().Position());
        health->Hurt(std::trunc(SplashDamage(type, d, damage)));
    }
}

void BulletItem::OnContactEnter(const engine::Contact& contact) {
    // One step can report several contacts; those after the first find the bullet already
    // recycled.
    if (!inited) return;
    engine::GameObject* other = contact.other.Get();
    switch (type) {
        case BulletType::Invisible:
        case BulletType::Normal:
            if (other != nullptr) {
                // A direct hit looks for health on the struck object itself, while a splash goes
                // through GlobalTool::HealthOf.
                if (HealthItem* health = other->Get<HealthItem>()) health->Hurt(std::trunc(damage));
            }
            break;
        case BulletType::Stinger:
            Splash(kStingerRadius);
            break;
        case BulletType::Hand:
            Splash(kHandRadius);
            break;
    }
    Frangor::DynamicVoxelObj* target = other != nullptr ? GlobalTool::VoxelObjOf(*other) : nullptr;
    const float relative = glm::length(contact.relativeVelocity);
    // The check for points also guards the front() call below, which is undefined on an empty
    // list.
    if (target != nullptr && !contact.points.empty() && relative >= minCollisionRelative) {
        float radius = destructionRadius;
        // A relative speed of 10 leaves the radius as it is; at 20, a radius of 10 becomes 20.
        if (useRelativeVelocity) radius *= relative * 0.1f;
        // The normal points from the struck object toward the bullet: into the surface is -n.
        const glm::vec3 start = contact.points.front().point;
        const glm::vec3 end = start - contact.normal * radius;
        GlobalTool::Cut(*target, destructionType, start, end, radius, useObjScale);
    }
    // Comes last because the damage and the cut still need the bullet's position and settings.
    Recycle(true);
}

void BulletItem::Recycle(bool withImpact) {
    if (!inited) return;
    inited = false;
    // Stopped before pooling, so the next user does not inherit this flight's speed.
    if (engine::RigidBody* body = Get<engine::RigidBody>()) body->SetVelocity(glm::vec3(0.0f));
    if (withImpact) {
        if (const engine::GameObject* effect = particle.Get()) {
            engine::GameObject* copy = PoolMgr::Instance().Get(*effect, Object().Position());
            if (ExplosionItem* item = copy != nullptr ? copy->Get<ExplosionItem>() : nullptr)
                item->Init(false);
        }
    }
    PoolMgr::Instance().Push(Object());
}

}  // namespace Tarnok
