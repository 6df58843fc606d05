/*
 * Aims and fires a beam without player input. OnFrame casts the ray and stores the result in hit,
 * draws the line and marker from it, and then calls Attack, which works on that same stored hit
 * and casts no beam of its own. The order therefore matters: the ray must come before the attack.
 */
#include "city/WeaponLaseEye.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "city/FollowTailItem.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

void WeaponLaseEye::OnCreated() {
    // A point assigned beforehand is kept. If there is no player yet either, railItem stays empty
    // and the beam is drawn straight ahead but hits nothing.
    if (railItem.IsEmpty()) {
        if (const Player* player = Player::Instance()) railItem = player->tailItem;
    }
}

void WeaponLaseEye::Show() {
    NewWeapon::Show();
    if (engine::LineView* l = line.Get()) l->visible = true;
    if (engine::GameObject* marker = hitObj.Get()) marker->SetActive(false);
}

void WeaponLaseEye::Hide() {
    NewWeapon::Hide();
    if (engine::LineView* l = line.Get()) l->visible = false;
    if (engine::GameObject* marker = hitObj.Get()) marker->SetActive(false);
}

void WeaponLaseEye::OnFrame() {
    FrameStep();
    const FollowTailItem* rail = railItem.Get();
    const glm::vec3 from = Object().Position();
    // Without this, a frame that casts no ray would let Attack strike the point of an earlier one.
    hit.reset();
    glm::vec3 end = from + Object().Forward() * atkRange;
    if (rail != nullptr) {
        const glm::vec3 direction = rail->Object().Position() - from;
        // A zero-length direction cannot be normalized, so at the trailing point itself the beam
        // keeps its forward end.
        if (glm::length(direction) > 1e-5f) {
            hit = engine::PhysicsService::Of(OwnerEngine())
                      .Queries()
                      .RayCast(from, direction, atkRange, layerMask);
            end = from + glm::normalize(direction) * atkRange;
        }
    }
    if (hit) end = hit->point;
    if (engine::LineView* l = line.Get()) l->SetPoints(from, end);
    if (engine::GameObject* marker = hitObj.Get()) {
        marker->SetActive(hit.has_value());
        if (hit) marker->SetPosition(hit->point);
    }
    if (!attacking) Attack();
}

void WeaponLaseEye::Attack() {
    BaseAttack();
    if (!hit) return;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const engine::GameObject* struck = physics.ObjectOf(hit->hit);
    if (struck != nullptr && struck->CompareTag("Player")) {
        if (HealthItem* health = GlobalTool::HealthOf(*struck)) health->Hurt(atkDamage);
        // A beam that meets the player stops here: no area damage and no cutting around the point.
        return;
    }
    const glm::vec3 at = hit->point;
    const std::size_t found =
        physics.Queries().OverlapSphereInto(at, 2.0f, scratch_.hits, layerMask_Damage);
    // The loop below still reads scratch_.hits, so it relies on Clear leaving them in place.
    scratch_.Clear();
    // The smaller of the two counts keeps the index inside the buffer.
    for (std::size_t i = 0; i < std::min(found, scratch_.hits.size()); ++i) {
        const engine::GameObject* object = physics.ObjectOf(scratch_.hits[i]);
        if (object == nullptr) continue;
        // One target may own several of the colliders found. With three in the sphere it loses
        // atkDamage once, not three times, and a voxel object is likewise cut once.
        if (HealthItem* health = GlobalTool::HealthOf(*object);
            health != nullptr && BlastScratch::First(scratch_.hurt, health)) {
            health->Hurt(atkDamage);
        }
        if (Frangor::DynamicVoxelObj* target = GlobalTool::VoxelObjOf(*object);
            target != nullptr && BlastScratch::First(scratch_.cut, target)) {
            GlobalTool::Cut(*target, Frangor::Destruction::DestructionType::Sphere, at, at, 2.0f,
                            false);
        }
    }
}

}  // namespace Tarnok
