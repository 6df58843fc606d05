/*
 * Runs one flight of a pooled body piece: Init dresses it as the broken part, switches physics on,
 * throws it and starts a timer, and Back ends the flight when the timer fires. The flying flag
 * marks the time between the two, and physics is off outside it.
 */
#include "city/BodyDestroyClone.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

namespace {

float Uniform(engine::Engine& e, float lo, float hi) {
    engine::Random* random = e.Service<engine::Random>();
    return random != nullptr ? random->Range(lo, hi) : (lo + hi) * 0.5f;
}

void SetPhysics(engine::GameObject& object, bool on) {
    if (auto* box = object.Get<engine::BoxCollider>()) box->SetEnabled(on);
    if (auto* body = object.Get<engine::RigidBody>()) {
        // Kinematic and gravity are set as opposites, so a resting piece neither falls nor is
        // pushed about.
        body->SetKinematic(!on);
        body->SetUseGravity(on);
    }
}

}  // namespace

void BodyDestroyClone::OnCreated() {
    // Init can come before this call on a fresh copy; the flag keeps its physics from being
    // switched off again in mid-flight.
    if (!flying) SetPhysics(Object(), false);
}

void BodyDestroyClone::Init(std::shared_ptr<const engine::MeshData> mesh, engine::Color tint,
                            glm::vec3 center, glm::vec3 size, glm::vec3 scale) {
    engine::GameObject& o = Object();
    if (auto* view = Get<engine::MeshView>()) {
        view->SetMesh(std::move(mesh));
        view->tint = tint;
        view->SetEnabled(true);
    }
    o.SetLocalScale(scale);
    if (auto* box = Get<engine::BoxCollider>()) box->SetCenterAndSize(center, size);
    // Comes before the velocity is set below, so the velocity goes to a body that is no longer
    // kinematic.
    SetPhysics(o, true);
    flying = true;
    engine::Engine& e = OwnerEngine();
    if (auto* body = Get<engine::RigidBody>()) {
        // A piece from the pool starts at rest, so the velocity change is the new velocity (set
        // this way it also reaches a body that is made only when the copy is created).
        const float up = 4.0f * Uniform(e, 0.2f, 1.0f);
        const float ahead = 8.0f * Uniform(e, 0.2f, 1.0f);
        body->SetVelocity({0.0f, up, ahead});
    }
    life = Uniform(e, 2.0f, 4.0f);
    e.Timers().After(
        life, [this] { Back(); }, engine::ClockKind::Real, engine::Ref<engine::Component>(this));
}

void BodyDestroyClone::Back() {
    // Lets a flight end once, so the piece is not pushed to the pool twice.
    if (!flying) return;
    flying = false;
    SetPhysics(Object(), false);
    PoolMgr::Instance().Push(Object());
}

}  // namespace Tarnok
