/*
 * Flies a pooled projectile by ray casts: Init arms it, each physics step either advances it or
 * settles one hit, and Recycle disarms it and hands its object back. The `inited` flag ties these
 * together, so a step that comes after recycling does nothing.
 */
#include "classic/invade/InvadeShot.h"

#include <glm/geometric.hpp>

#include "classic/DataMgr.h"
#include "classic/invade/InvadeItem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/PhysicsService.h"
#include "shell/PoolMgr.h"

namespace Classic {

void InvadeShot::Init(float s, float d, float dis, InvadeItem* obj) {
    speed = s;
    damage = d;
    distance = dis;
    shooter = engine::Ref<InvadeItem>(obj);
    // Kept apart from `shooter` so the side test on a hit still works once that reference is
    // empty; with no shooter the shot counts as HUMAN.
    side = obj != nullptr ? obj->type_Item : INVADE_TYPE::HUMAN;
    initPos = Object().Position();
    inited = true;
    hurt = 0;
}

void InvadeShot::Recycle() {
    inited = false;
    Tarnok::PoolMgr::Instance().Push(Object());
}

void InvadeShot::OnPhysicsStep() {
    if (!inited || DataMgr::paused) return;
    engine::Engine& e = OwnerEngine();
    const float step = speed * e.Time().DeltaTime();
    const glm::vec3 from = Object().Position();
    const glm::vec3 forward = Object().Forward();
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    const auto hit = physics.Queries().RayCast(
        from, forward, step,
        engine::LayerTable::Bit(kInvadeItemLayer) | engine::LayerTable::Bit(kInvadeGroundLayer));
    if (!hit) {
        Object().SetPosition(from + forward * step);
        // Measured after the move, so the last flight may pass `distance` by up to one step.
        if (glm::distance(Object().Position(), initPos) > distance) Recycle();
        return;
    }
    engine::GameObject* object = physics.ObjectOf(hit->hit);
    InvadeItem* unit = object != nullptr ? object->Get<InvadeItem>() : nullptr;
    // A shot never hurts its own side: a unit of the shooter's side in the way only stops it.
    if (unit != nullptr && unit->InPlay() && unit->type_Item != side &&
        object->CompareTag(TagOf(unit->type_Item))) {
        InvadeItem* att = shooter.Get();
        // The damage counts even if the shooter has left play meanwhile; the victim then gets no
        // attacker.
        unit->Hurt(damage, att != nullptr && att->inited ? att : nullptr);
        ++hurt;
    }
    Recycle();
}

}  // namespace Classic
