/*
 * Answers aiming questions by casting rays from the aim objects. The placing check stores its
 * three hits, and GravyPos later reads the centre one, so CanGravy has to run first. The picking
 * and dragging queries cast afresh and leave those stored hits alone. A missing aim object counts
 * as a miss.
 */
#include "classic/GravyTool.h"

#include <cmath>

#include "classic/ClassicLayers.h"
#include "classic/SandboxLink.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"

namespace Classic {

namespace {

// A turret has no SandboxItem and is recognised by the link giving an offset for it; the offset
// itself is dropped here.
bool DraggableUnit(const engine::GameObject& object) {
    if (object.Get<SandboxItem>() != nullptr) return true;
    glm::vec3 offset(0.0f);
    const SandboxLink* link = SandboxLink::Current();
    return link != nullptr && link->TurretOffset(object, offset);
}

}  // namespace

engine::PhysicsQueries* GravyTool::Queries() const {
    // The replacement covers ray casts only; hits are still turned into objects by the engine's
    // physics service.
    if (queries_ != nullptr) return queries_;
    return &engine::PhysicsService::Of(OwnerEngine()).Queries();
}

std::optional<engine::RayHit> GravyTool::Cast(const engine::ObjectRef& from, float range,
                                              engine::LayerMask mask) {
    const engine::GameObject* origin = from.Get();
    engine::PhysicsQueries* queries = Queries();
    if (origin == nullptr || queries == nullptr) return std::nullopt;
    return queries->RayCast(origin->Position(), origin->Forward(), range, mask);
}

bool GravyTool::CanGravy() {
    // The three hits are overwritten even when the answer is false, so a centre miss also makes
    // GravyPos return zero.
    hit_U = Cast(ray_U, distance, ClassicLayers::kGround);
    hit_L = Cast(ray_L, distance, ClassicLayers::kGround);
    hit_R = Cast(ray_R, distance, ClassicLayers::kGround);
    if (!hit_U || !hit_L || !hit_R) return false;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    for (const auto* hit : {&hit_U, &hit_L, &hit_R}) {
        const engine::GameObject* object = physics.ObjectOf((*hit)->hit);
        if (object == nullptr || !object->CompareTag("Concrete")) return false;
    }
    // Each side is compared with the centre, not with the other side. Heights of 2.00 at the
    // centre, 2.08 and 1.95 pass, although the sides differ by 0.13.
    const float centre = hit_U->point.y;
    return std::abs(hit_L->point.y - centre) <= kFlatTolerance &&
           std::abs(hit_R->point.y - centre) <= kFlatTolerance;
}

engine::GameObject* GravyTool::CanMovment() {
    const auto hit = Cast(ray_U, kPickRange, ClassicLayers::kGravyObject);
    if (!hit) return nullptr;
    engine::GameObject* object = engine::PhysicsService::Of(OwnerEngine()).ObjectOf(hit->hit);
    if (object == nullptr) return nullptr;
    if (object->Get<SandboxItem>() != nullptr) return object;
    engine::GameObject* parent = object->Parent();
    // Turrets are accepted only here, through the parent of the object hit.
    if (parent != nullptr && DraggableUnit(*parent)) return parent;
    return nullptr;
}

glm::vec3 GravyTool::MovementPos() {
    const auto hit = Cast(ray_U, kPickRange, ClassicLayers::kDragAim);
    // Zero stands for "no hit", and Gravy_Movement relies on that to leave its target in place.
    return hit ? hit->point : glm::vec3(0.0f);
}

glm::vec3 GravyTool::GravyPos() const {
    return hit_U ? hit_U->point : glm::vec3(0.0f);
}

}  // namespace Classic
