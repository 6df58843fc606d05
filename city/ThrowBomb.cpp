/*
 * Launches a pooled bomb and turns its first contact into a blast. Init starts the life timer, the
 * push and the swell; OnContactEnter runs ThrownBlast and then Recycle, which resets scale and
 * motion before the base hands the object back. ThrownBlast keeps no state of its own and works
 * with the caller's scratch lists, so other thrown bodies can share it.
 */
#include "city/ThrowBomb.h"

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

// Searches around the body's centre but cuts from the contact point. Several colliders may lead to
// the same owner, so First lets each health and voxel object count once per blast.
void ThrownBlast(engine::Component& self, const engine::Contact& contact, float range, float damage,
                 float destructionRadius, Frangor::Destruction::DestructionType type,
                 engine::LayerMask mask, BlastScratch& scratch,
                 const engine::ObjectRef& explosion) {
    engine::Engine& e = self.OwnerEngine();
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    const glm::vec3 at = self.Object().Position();
    const glm::vec3 point = contact.points.empty() ? at : contact.points.front().point;
    const std::size_t found = physics.Queries().OverlapSphereInto(at, range, scratch.hits, mask);
    scratch.Clear();
    // Bounded by the buffer as well: 40 found with 32 slots visits 32.
    for (std::size_t i = 0; i < std::min(found, scratch.hits.size()); ++i) {
        const engine::GameObject* object = physics.ObjectOf(scratch.hits[i]);
        if (object == nullptr) continue;
        if (HealthItem* health = GlobalTool::HealthOf(*object);
            health != nullptr && BlastScratch::First(scratch.hurt, health)) {
            health->Hurt(GlobalTool::DamageRatio(at, health->Object().Position(), range, true) *
                         damage);
        }
        if (Frangor::DynamicVoxelObj* target = GlobalTool::VoxelObjOf(*object);
            target != nullptr && BlastScratch::First(scratch.cut, target)) {
            // The cut runs against the normal: from (0, 0, 0) with normal (0, 1, 0) and radius 10
            // it ends at (0, -10, 0).
            GlobalTool::Cut(*target, type, point, point - contact.normal * destructionRadius,
                            destructionRadius, true);
        }
    }
    if (const engine::GameObject* effect = explosion.Get()) {
        engine::GameObject* copy = PoolMgr::Instance().Get(*effect, at);
        if (ExplosionItem* item = copy != nullptr ? copy->Get<ExplosionItem>() : nullptr)
            item->Init(false);
    }
}

void ThrowBomb::Init(float blastRange, float blastDamage) {
    range = blastRange;
    damage = blastDamage;
    // The life timer too: a body that never touches anything still goes back.
    Throw::Init();
    const glm::vec3 direction = Player::LookDir() + glm::vec3(0.0f, 0.5f, 0.0f);
    if (engine::RigidBody* rb = Get<engine::RigidBody>())
        rb->AddForce(direction * force, engine::ForceMode::Force);
    if (engine::GameObject* model = body.Get()) {
        swell_.Kill();
        model->SetLocalScale(glm::vec3(1.0f));
        swell_ = engine::Tweens::Of(OwnerEngine()).Scale(*model, glm::vec3(3.0f), 1.0);
    }
}

void ThrowBomb::OnContactEnter(const engine::Contact& contact) {
    if (!inited) return;
    // Off during the blast, so a contact or Recycle raised by it returns at once; on again
    // afterwards, because Recycle does nothing while it is false.
    inited = false;
    ThrownBlast(*this, contact, range, damage, destructionRadius, destructionType, layerMask_Damage,
                scratch_, explosion);
    inited = true;
    Recycle();
}

void ThrowBomb::Recycle() {
    if (!inited) return;
    // A swell still running would go on scaling the model after the reset.
    swell_.Kill();
    if (engine::GameObject* model = body.Get()) model->SetLocalScale(glm::vec3(1.0f));
    if (engine::RigidBody* rb = Get<engine::RigidBody>()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    Throw::Recycle();
}

}  // namespace Tarnok
