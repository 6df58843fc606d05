#include "city/SandboxVehicle.h"

#include <glm/geometric.hpp>

#include "city/CarPart.h"
#include "city/ExplosionItem.h"
#include "city/HealthItem.h"
#include "city/Player.h"
#include "city/Vehicle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void SandboxVehicle::Init(bool fight) {
    held = false;
    state = SandboxState::None;
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(engine::kFreezeNone);
    }
    if (HealthItem* h = healthItem.Get())
        h->Init(static_cast<float>(health), [this] { StateDeath(); }, {});
    for (const auto& ref : bodys)
        if (CarPart* part = ref.Get()) part->BodyInit();
    if (Vehicle* v = vehicle.Get()) {
        v->atkDamage = static_cast<float>(atkDamage);
        v->Init();
    }
    NewSandboxItem::Init(fight);
}

void SandboxVehicle::Take() {
    held = true;
    if (Vehicle* v = vehicle.Get()) v->Take();
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        body->SetUseGravity(false);
        // Gravity off and rotation frozen, but still a dynamic body: a kinematic one would pass
        // through the buildings it is swung into without a contact, and the cut rule holds
        // while the car is carried.
        body->SetKinematic(false);
        body->SetConstraints(engine::kFreezeRotation);
    }
}

void SandboxVehicle::Move(glm::vec3 pos) {
    engine::RigidBody* body = Get<engine::RigidBody>();
    if (body == nullptr || !held) {
        NewSandboxItem::Move(pos);
        return;
    }
    // Placed, the car would sit inside a wall with no speed and the contact would cut nothing:
    // it goes there in one physics step instead. The cap keeps a target that jumps (the drag
    // ray landing on a nearer wall) from hurling it, and the cut radius that grows with speed.
    glm::vec3 velocity = (pos - Root().Position()) / OwnerEngine().Time().FixedStep();
    if (const float speed = glm::length(velocity); speed > kCarrySpeed)
        velocity *= kCarrySpeed / speed;
    body->SetVelocity(velocity);
}

void SandboxVehicle::Put() {
    held = false;
    if (Vehicle* v = vehicle.Get()) v->Put();
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(engine::kFreezeNone);
    }
}

void SandboxVehicle::Recycle() {
    if (!inited) return;
    // The player rides as a child of the root: out first, or it would go to the pool with it.
    if (Vehicle* v = vehicle.Get()) v->Release();
    NewSandboxItem::Recycle();
}

void SandboxVehicle::StateDeath() {
    if (dead || !inited) return;
    dead = true;
    state = SandboxState::Death;
    Vehicle* v = vehicle.Get();
    // Out before the blast: the player rides inside the car's object, which goes to the pool.
    if (v != nullptr && v->driving) {
        if (Player* player = Player::Instance()) player->OutVehicle();
    }
    if (const engine::GameObject* effect = explosin.Get()) {
        engine::GameObject* copy = PoolMgr::Instance().Get(*effect, Object().Position());
        if (ExplosionItem* item = copy != nullptr ? copy->Get<ExplosionItem>() : nullptr)
            item->Init(false);
    }
    for (const auto& ref : bodys)
        if (CarPart* part = ref.Get()) part->BodyDestroy();
    Recycle();
}

}  // namespace Tarnok
