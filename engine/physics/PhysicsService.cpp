#include "engine/physics/PhysicsService.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Contact.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// A collider on a child object recomputes its body-local pose from two world poses every step;
// rounding moves that pose by a few units in the last place whenever the body moves. Changes
// below these tolerances are rounding, not the game moving the child, and must not rebuild the
// body (which wakes it and allocates). The position tolerance grows with the distance from the
// origin, as the rounding does.
bool SameFramePose(glm::vec3 p, glm::quat q, glm::vec3 lastP, glm::quat lastQ, glm::vec3 world) {
    const float tolerance = 1e-5f * (1.0f + glm::length(world));
    const glm::vec3 dp = glm::abs(p - lastP);
    if (dp.x > tolerance || dp.y > tolerance || dp.z > tolerance) return false;
    // q and -q are the same turn.
    const float sign = glm::dot(q, lastQ) < 0.0f ? -1.0f : 1.0f;
    const glm::vec4 dq = glm::abs(glm::vec4(q.x, q.y, q.z, q.w) -
                                  sign * glm::vec4(lastQ.x, lastQ.y, lastQ.z, lastQ.w));
    return dq.x <= 1e-5f && dq.y <= 1e-5f && dq.z <= 1e-5f && dq.w <= 1e-5f;
}

ContactKind KindOf(ContactPhase phase, bool trigger) {
    switch (phase) {
        case ContactPhase::Enter:
            return trigger ? ContactKind::TriggerEnter : ContactKind::ContactEnter;
        case ContactPhase::Stay:
            return trigger ? ContactKind::TriggerStay : ContactKind::ContactStay;
        case ContactPhase::Exit:
            break;
    }
    return trigger ? ContactKind::TriggerExit : ContactKind::ContactExit;
}

}  // namespace

PhysicsService& PhysicsService::Of(Engine& engine) {
    if (PhysicsService* service = engine.Service<PhysicsService>()) return *service;
    return engine.SetService(std::make_unique<PhysicsService>(engine));
}

PhysicsService::PhysicsService(Engine& engine, glm::vec3 gravity)
    : engine_(engine), world_(gravity) {
    // The slots look the service up each time, so they never outlive it.
    Engine* owner = &engine;
    engine.Slots().stepPhysicsWorld = [owner](float dt) {
        if (PhysicsService* service = owner->Service<PhysicsService>()) service->Step(dt);
    };
    engine.Slots().dispatchContacts = [owner] {
        if (PhysicsService* service = owner->Service<PhysicsService>()) service->DispatchContacts();
    };
    // The layer matrix and its ignore pairs are scene settings: each scene starts from the
    // defaults, before its builder runs (which may set its own).
    engine.Scenes().AddSceneStartHook([owner] {
        if (PhysicsService* service = owner->Service<PhysicsService>())
            service->World().ResetLayerCollisions();
    });
}

PhysicsService::~PhysicsService() = default;

// --- owners -----------------------------------------------------------------------------------

std::uint64_t PhysicsService::AddOwner(const Component& component, const RigidBody* body) {
    const std::uint64_t key = nextKey_++;
    owners_.emplace(
        key, Owner{component.ObjectHandle(), Ref<Component>(&component), Ref<Component>(body)});
    return key;
}

void PhysicsService::SetOwnerBody(std::uint64_t key, const RigidBody* body) {
    if (auto it = owners_.find(key); it != owners_.end()) it->second.body = Ref<Component>(body);
}

void PhysicsService::RetireOwner(std::uint64_t key) {
    if (key != 0) retiring_.push_back(key);
}

const PhysicsService::Owner* PhysicsService::FindOwner(std::uint64_t key) const {
    const auto it = owners_.find(key);
    return it != owners_.end() ? &it->second : nullptr;
}

GameObject* PhysicsService::ObjectOf(const ColliderHit& hit) const {
    const Owner* owner = FindOwner(hit.userData);
    return owner != nullptr ? owner->object.Get() : nullptr;
}

Component* PhysicsService::ColliderComponentOf(const ColliderHit& hit) const {
    const Owner* owner = FindOwner(hit.userData);
    return owner != nullptr ? owner->component.Get() : nullptr;
}

RigidBody* PhysicsService::BodyOf(const ColliderHit& hit) const {
    const Owner* owner = FindOwner(hit.userData);
    return owner != nullptr ? static_cast<RigidBody*>(owner->body.Get()) : nullptr;
}

ColliderHit PhysicsService::HitOf(const Component& colliderOrController) const {
    if (const auto* collider = dynamic_cast<const Collider*>(&colliderOrController)) {
        if (!collider->id_) return {};
        return {collider->id_, collider->body_ != nullptr ? collider->body_->Id() : BodyId{},
                collider->key_};
    }
    if (const auto* controller = dynamic_cast<const CharacterController*>(&colliderOrController)) {
        if (!controller->id_) return {};
        return {world_.ControllerCollider(controller->id_), {}, controller->key_};
    }
    return {};
}

// --- registration -------------------------------------------------------------------------------

void PhysicsService::AddBody(RigidBody& body) {
    bodies_.push_back(&body);
    // Only colliders on the body's object and below it can have it as their nearest body: a
    // spawn walks its own object tree, not every collider of the scene.
    RefreshSubtree(body.Object());
    vehiclesDirty_ = true;
}

void PhysicsService::RemoveBody(RigidBody& body) {
    EraseOne(bodies_, &body);
    // The world destroys a body's colliders with it: move the ones that live on elsewhere first.
    for (Collider* collider : colliders_) {
        if (collider->body_ != &body || !collider->id_) continue;
        if (!collider->IsAlive()) {
            // Its object is going away; only make sure the entry does not outlive the body.
            collider->DestroyEntry();
            continue;
        }
        collider->Build(NearestBody(collider->Object(), &body));
    }
    for (Vehicle& vehicle : vehicles_) {
        if (vehicle.body == &body) DropVehicle(vehicle);
    }
    vehiclesDirty_ = true;
}

void PhysicsService::RefreshSubtree(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentSlots(); ++i) {
        auto* collider = dynamic_cast<Collider*>(object.ComponentAt(i));
        if (collider == nullptr || !collider->id_ || !collider->IsAlive()) continue;
        RigidBody* body = NearestBody(object, nullptr);
        if (body != collider->body_) collider->Build(body);
    }
    for (const GameObject* child : object.Children())
        RefreshSubtree(*child);
}

void PhysicsService::AddCollider(Collider& collider) {
    colliders_.push_back(&collider);
}

void PhysicsService::RemoveCollider(Collider& collider) {
    EraseOne(colliders_, &collider);
    colliderChains_.erase(&collider);
}

void PhysicsService::AddController(CharacterController& controller) {
    controllers_.push_back(&controller);
}

void PhysicsService::RemoveController(CharacterController& controller) {
    EraseOne(controllers_, &controller);
}

void PhysicsService::AddWheel(WheelCollider& wheel) {
    wheels_.push_back(&wheel);
    vehiclesDirty_ = true;
}

void PhysicsService::RemoveWheel(WheelCollider& wheel) {
    EraseOne(wheels_, &wheel);
    for (Vehicle& vehicle : vehicles_)
        std::erase(vehicle.wheels, &wheel);
    vehiclesDirty_ = true;
}

RigidBody* PhysicsService::NearestBody(const GameObject& object, const RigidBody* skip) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        for (std::size_t i = 0; i < node->ComponentSlots(); ++i) {
            auto* body = dynamic_cast<RigidBody*>(node->ComponentAt(i));
            if (body != nullptr && body->IsAlive() && body != skip && body->Id()) return body;
        }
    }
    return nullptr;
}

// --- vehicles -----------------------------------------------------------------------------------

void PhysicsService::DropVehicle(Vehicle& vehicle) {
    if (world_.IsValid(vehicle.id)) world_.DestroyVehicle(vehicle.id);
    for (WheelCollider* wheel : vehicle.wheels) {
        wheel->vehicle_ = {};
        wheel->wheelIndex_ = -1;
    }
    vehicle.wheels.clear();
    vehicle.body = nullptr;
}

void PhysicsService::EnsureVehicles() {
    if (!vehiclesDirty_) return;
    vehiclesDirty_ = false;
    // Group the wheels by body, in creation order of the wheels.
    std::vector<Vehicle> wanted;
    for (WheelCollider* wheel : wheels_) {
        if (!wheel->IsAlive()) continue;
        const RigidBody* body = NearestBody(wheel->Object(), nullptr);
        if (body == nullptr) continue;
        auto it = std::find_if(wanted.begin(), wanted.end(),
                               [body](const Vehicle& v) { return v.body == body; });
        if (it == wanted.end()) {
            wanted.push_back({body, body->Id(), {}, {}});
            it = wanted.end() - 1;
        }
        it->wheels.push_back(wheel);
    }
    // Keep vehicles whose wheels did not change; make the others again.
    std::vector<Vehicle> kept;
    for (Vehicle& old : vehicles_) {
        const auto same = std::find_if(wanted.begin(), wanted.end(), [&](const Vehicle& v) {
            return v.body == old.body && v.bodyId == old.bodyId && v.wheels == old.wheels;
        });
        if (same != wanted.end() && world_.IsValid(old.id)) {
            same->id = old.id;
            continue;
        }
        DropVehicle(old);
    }
    for (Vehicle& vehicle : wanted) {
        if (!vehicle.id) {
            const GameObject& car = vehicle.body->Object();
            const glm::vec3 origin = car.Position();
            const glm::quat toLocal = glm::inverse(car.Rotation());
            VehicleDesc desc;
            desc.body = vehicle.bodyId;
            for (const WheelCollider* wheel : vehicle.wheels) {
                WheelDesc w = wheel->Describe();
                w.position = toLocal * (wheel->Object().Position() - origin);
                desc.wheels.push_back(w);
            }
            vehicle.id = world_.CreateVehicle(desc);
        }
        for (std::size_t i = 0; i < vehicle.wheels.size(); ++i) {
            vehicle.wheels[i]->vehicle_ = vehicle.id;
            vehicle.wheels[i]->wheelIndex_ = static_cast<int>(i);
        }
        kept.push_back(std::move(vehicle));
    }
    vehicles_ = std::move(kept);
}

// --- stepping -----------------------------------------------------------------------------------

bool PhysicsService::TransformChain::Unchanged(const GameObject& object) {
    int n = 0;
    bool same = depth > 0;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent(), ++n) {
        if (n == kMaxDepth) {
            depth = 0;
            return false;
        }
        Link& link = links[n];
        if (same && (n >= depth || link.object != o || link.position != o->LocalPosition() ||
                     link.rotation != o->LocalRotation() || link.scale != o->LocalScale())) {
            same = false;
        }
        link = {o, o->LocalPosition(), o->LocalRotation(), o->LocalScale()};
    }
    same = same && n == depth;
    depth = n;
    return same;
}

void PhysicsService::PushToWorld() {
    for (RigidBody* body : bodies_) {
        if (!body->id_) continue;
        if (!body->IsAlive()) {
            // Destroyed this frame, freed at its end: hold it still until then.
            world_.SetKinematic(body->id_, true);
            continue;
        }
        const GameObject& object = body->Object();
        const glm::vec3 position = object.Position();
        const glm::quat rotation = object.Rotation();
        if (position == body->lastPosition_ && rotation == body->lastRotation_) continue;
        if (body->IsKinematic() && body->IsActiveAndEnabled()) {
            world_.MoveKinematic(body->id_, position, rotation);
        } else {
            world_.SetBodyPose(body->id_, position, rotation);
        }
        body->lastPosition_ = position;
        body->lastRotation_ = rotation;
    }
    for (Collider* collider : colliders_) {
        if (!collider->id_) continue;
        if (!collider->IsAlive()) {
            // Destroyed this frame, freed at its end. Its entry goes now (switching it off would
            // end its pairs silently): the other sides get their exits from this step.
            collider->DestroyEntry();
            continue;
        }
        const GameObject& object = collider->Object();
        // A static collider in a hierarchy that did not move (most of a city's) costs a few
        // compares instead of its world scale and pose.
        if (collider->body_ == nullptr && colliderChains_[collider].Unchanged(object)) {
            if (object.Layer() != collider->lastLayer_) {
                collider->lastLayer_ = object.Layer();
                world_.SetLayer(collider->id_, collider->lastLayer_);
            }
            continue;
        }
        const glm::vec3 scale = object.LossyScale();
        if (scale != collider->lastScale_) {
            collider->lastScale_ = scale;
            collider->ApplyShape(world_, scale);
        }
        if (object.Layer() != collider->lastLayer_) {
            collider->lastLayer_ = object.Layer();
            world_.SetLayer(collider->id_, collider->lastLayer_);
        }
        if (collider->body_ != nullptr && &collider->body_->Object() == &object) continue;
        glm::vec3 position;
        glm::quat rotation;
        collider->FramePose(position, rotation);
        if (collider->body_ != nullptr) {
            if (SameFramePose(position, rotation, collider->lastPosition_, collider->lastRotation_,
                              object.Position()))
                continue;
        } else if (position == collider->lastPosition_ && rotation == collider->lastRotation_) {
            continue;
        }
        world_.SetColliderPose(collider->id_, position, rotation);
        collider->lastPosition_ = position;
        collider->lastRotation_ = rotation;
    }
    for (CharacterController* controller : controllers_) {
        if (!controller->id_) continue;
        if (!controller->IsAlive()) {
            // As for colliders: destroyed, so the exits are reported.
            if (world_.IsValid(controller->id_)) world_.DestroyController(controller->id_);
            controller->id_ = {};
            continue;
        }
        controller->TakeObjectPosition();
    }
    EnsureVehicles();
    for (const Vehicle& vehicle : vehicles_) {
        for (std::size_t i = 0; i < vehicle.wheels.size(); ++i) {
            const WheelCollider& wheel = *vehicle.wheels[i];
            const int w = static_cast<int>(i);
            world_.SetWheelEnabled(vehicle.id, w, wheel.IsActiveAndEnabled());
            world_.SetMotorTorque(vehicle.id, w, wheel.motorTorque_);
            world_.SetBrakeTorque(vehicle.id, w, wheel.brakeTorque_);
            world_.SetSteerAngle(vehicle.id, w, wheel.steerAngle_);
            world_.SetWheelRadius(vehicle.id, w, wheel.radius_);
            world_.SetSidewaysFriction(vehicle.id, w, wheel.sideways_);
        }
    }
}

void PhysicsService::PullFromWorld() {
    for (RigidBody* body : bodies_) {
        if (!body->id_ || !body->IsActiveAndEnabled() || body->IsKinematic()) continue;
        if (world_.IsSleeping(body->id_)) continue;
        GameObject& object = body->Object();
        object.SetPositionAndRotation(world_.BodyPosition(body->id_),
                                      world_.BodyRotation(body->id_));
        body->RememberPose();
    }
}

void PhysicsService::Step(float dt) {
    // Keys retired before this step may still appear in its exit events; later ones wait a step.
    retired_.insert(retired_.end(), retiring_.begin(), retiring_.end());
    retiring_.clear();
    PushToWorld();
    world_.Step(dt);
    PullFromWorld();
}

void PhysicsService::DispatchContacts() {
    const auto send = [this](const ContactEvent& event, const ColliderHit& self,
                             const Owner* selfOwner, const Owner* otherOwner) {
        if (selfOwner == nullptr || !selfOwner->object) return;
        const ContactEvent::View view = event.From(self.collider);
        // One record for every hook call: its point list keeps its buffer, so a busy step
        // allocates nothing once it has grown.
        Contact& contact = scratchContact_;
        contact.other = otherOwner != nullptr ? otherOwner->object : ObjectRef{};
        contact.otherCollider = otherOwner != nullptr ? otherOwner->component : Ref<Component>{};
        contact.otherBody = otherOwner != nullptr ? otherOwner->body : Ref<Component>{};
        contact.points.clear();
        contact.normal = glm::vec3(0.0f);
        contact.relativeVelocity = glm::vec3(0.0f);
        // Trigger hooks are told who, not how: no points, normal or velocity.
        if (!event.trigger) {
            for (const PhysicsContactPoint& p : event.points)
                contact.points.push_back({p.point, view.normal});
            contact.normal = view.normal;
            contact.relativeVelocity = view.relativeVelocity;
        }
        engine_.SendContact(selfOwner->object, KindOf(event.phase, event.trigger), contact);
    };
    // Hooks may make and destroy colliders, which does not touch the step's event list.
    for (const ContactEvent& event : world_.Events()) {
        const Owner* a = FindOwner(event.a.userData);
        const Owner* b = FindOwner(event.b.userData);
        // Owners may be added by hooks (rehashing the map): copy what the second call needs.
        const Owner ownerB = b != nullptr ? *b : Owner{};
        const bool hasB = b != nullptr;
        const Owner ownerA = a != nullptr ? *a : Owner{};
        const bool hasA = a != nullptr;
        send(event, event.a, hasA ? &ownerA : nullptr, hasB ? &ownerB : nullptr);
        send(event, event.b, hasB ? &ownerB : nullptr, hasA ? &ownerA : nullptr);
    }
    for (std::uint64_t key : retired_)
        owners_.erase(key);
    retired_.clear();
}

}  // namespace engine
