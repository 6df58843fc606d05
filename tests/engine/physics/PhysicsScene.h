#pragma once
// Small physics scenes for the component tests: a test engine with its physics service, a
// ground, boxes, a walking character, and a component that writes down every contact and
// trigger hook it receives.

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Contact.h"
#include "engine/core/FrameStepper.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"

namespace engine::testing {

struct HookRecord {
    std::string self;
    ContactKind kind;
    ObjectRef other;
    Ref<Component> otherCollider;
    Ref<Component> otherBody;
    glm::vec3 normal{0.0f};
    std::size_t points = 0;
    std::uint64_t frame = 0;
    glm::vec3 relativeVelocity{0.0f};
};
using HookRecords = std::vector<HookRecord>;

/// Writes each contact and trigger hook into a shared list; `onHook` runs after each one.
class ContactRecorder final : public ComponentOf<ContactRecorder> {
public:
    explicit ContactRecorder(HookRecords* records = nullptr) : log(records) {}
    HookRecords* log = nullptr;
    std::function<void(ContactRecorder&, ContactKind, const Contact&)> onHook;

    void OnContactEnter(const Contact& c) override { Write(ContactKind::ContactEnter, c); }
    void OnContactStay(const Contact& c) override { Write(ContactKind::ContactStay, c); }
    void OnContactExit(const Contact& c) override { Write(ContactKind::ContactExit, c); }
    void OnTriggerEnter(const Contact& c) override { Write(ContactKind::TriggerEnter, c); }
    void OnTriggerStay(const Contact& c) override { Write(ContactKind::TriggerStay, c); }
    void OnTriggerExit(const Contact& c) override { Write(ContactKind::TriggerExit, c); }

private:
    void Write(ContactKind kind, const Contact& c) {
        if (log != nullptr) {
            log->push_back({Object().Name(), kind, c.other, c.otherCollider, c.otherBody, c.normal,
                            c.points.size(), OwnerEngine().Time().FrameCount(),
                            c.relativeVelocity});
        }
        if (onHook) onHook(*this, kind, c);
    }
};

/// Records of `self` of one kind, in order.
inline std::vector<HookRecord> Of(const HookRecords& records, const std::string& self,
                                  ContactKind kind) {
    std::vector<HookRecord> out;
    for (const HookRecord& r : records) {
        if (r.self == self && r.kind == kind) out.push_back(r);
    }
    return out;
}

struct PhysicsScene {
    PhysicsScene() : physics(PhysicsService::Of(t.engine)) {}

    /// A static slab `side` wide whose top is y = `top`, centred on the origin.
    GameObject* Ground(float top = 0.0f, float side = 40.0f) {
        GameObject* ground = t.engine.CreateObject("Ground");
        ground->SetPosition({0.0f, top - 0.5f, 0.0f});
        ground->Add<BoxCollider>()->SetSize({side, 1.0f, side});
        return ground;
    }
    /// A dynamic unit cube of 1 kg at `position`.
    GameObject* Box(std::string name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject* box = t.engine.CreateObject(std::move(name), parent);
        box->SetPosition(position);
        box->Add<RigidBody>();
        box->Add<BoxCollider>();
        return box;
    }
    void RunFor(double seconds) { t.frames.RunFor(seconds); }

    TestEngine t;
    PhysicsService& physics;
};

/// A walker the way game rules write one: each physics step it falls under gravity (held at a
/// small downward speed while grounded) and moves its controller by velocity × step.
class Walker final : public ComponentOf<Walker> {
public:
    glm::vec3 heading{0.0f};
    float speed = 3.0f;
    float verticalSpeed = 0.0f;

    void OnPhysicsStep() override {
        auto* controller = Get<CharacterController>();
        const float dt = OwnerEngine().Time().FixedStep();
        verticalSpeed = controller->IsGrounded() ? -2.0f : verticalSpeed - 9.81f * dt;
        controller->Move((heading * speed + glm::vec3(0.0f, verticalSpeed, 0.0f)) * dt);
    }
};

struct WalkScene : PhysicsScene {
    WalkScene() {
        Ground();
        player = t.engine.CreateObject("Player");
        player->SetPosition({0.0f, 0.5f, 0.0f});
        controller = player->Add<CharacterController>();
        controller->radius = 0.4f;
        walker = player->Add<Walker>();
    }
    GameObject* player;
    CharacterController* controller;
    Walker* walker;
};

}  // namespace engine::testing
