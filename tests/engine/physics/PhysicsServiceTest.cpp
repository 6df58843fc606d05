#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"
#include "TestMeshes.h"
#include "engine/core/Maths.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ScriptedPhysicsQueries.h"

namespace engine {
namespace {

using testing::ContactRecorder;
using testing::HookRecords;
using testing::Of;
using testing::PhysicsScene;

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

/// What a game rule looks like: it only knows the queries it is handed.
const GameObject* FirstObjectBelow(PhysicsService& physics, glm::vec3 from) {
    const auto hit = physics.Queries().RayCast(from, kDown, 50.0f);
    return hit ? physics.ObjectOf(hit->hit) : nullptr;
}

// --- transforms ---------------------------------------------------------------------------------

TEST(PhysicsService, FallingBoxLandsOnTheGroundAndItsObjectFollowsEveryStep) {
    PhysicsScene s;
    s.Ground();
    GameObject* box = s.Box("Box", {0.0f, 3.0f, 0.0f});
    const RigidBody* body = box->Get<RigidBody>();

    s.RunFor(0.5);
    // In flight: the object is where the body is, well below where it started.
    EXPECT_EQ(box->Position(), body->Position());
    EXPECT_LT(box->Position().y, 2.0f);
    EXPECT_GT(box->Position().y, 0.6f);

    s.RunFor(2.0);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.05f);
}

// The crate's collider sits on a child object, turned and off the body's centre: its body-local
// pose is worked out from two world poses each step, and rounding must not rebuild the body.
TEST(PhysicsService, ACrateWithItsColliderOnAChildSettlesAndFallsAsleep) {
    PhysicsScene s;
    s.Ground();
    GameObject* crate = s.t.engine.CreateObject("Crate");
    crate->SetPosition({3.7f, 2.0f, -1.3f});
    crate->SetRotation(glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f)));
    crate->Add<RigidBody>();
    GameObject* shell = s.t.engine.CreateObject("Shell", crate);
    shell->SetLocalPosition({0.1f, 0.25f, -0.2f});
    shell->SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0.0f, 1.0f, 0.0f)));
    shell->Add<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});
    s.RunFor(0.5);
    const std::uint64_t rebuilds = s.physics.World().Stats().bodyRebuilds;
    s.RunFor(4.0);
    EXPECT_EQ(s.physics.World().Stats().bodyRebuilds, rebuilds);
    EXPECT_TRUE(crate->Get<RigidBody>()->IsSleeping());
    EXPECT_NEAR(shell->Position().y, 0.25f, 0.03f);
    // A real move of the child still reaches the world.
    shell->SetLocalPosition({0.1f, 0.25f, 0.6f});
    s.RunFor(0.1);
    EXPECT_GT(s.physics.World().Stats().bodyRebuilds, rebuilds);
}

TEST(PhysicsService, ObjectsMovedByTheGameMoveTheirWorldEntries) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* box = s.Box("Box", {0.0f, 0.5f, 0.0f});
    s.RunFor(0.5);

    // A dynamic body whose object is set somewhere else jumps there.
    box->SetPosition({5.0f, 0.5f, 2.0f});
    s.t.frames.Step(3);
    EXPECT_NEAR(box->Get<RigidBody>()->Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(box->Position().z, 2.0f, 1e-3f);

    // A static collider moved by the game is found where it now is.
    ground->SetPosition({0.0f, -10.5f, 0.0f});
    s.t.frames.Step(2);
    const auto hit = s.physics.Queries().RayCast({-15.0f, 5.0f, -15.0f}, kDown, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, -10.0f, 1e-3f);
    EXPECT_EQ(s.physics.ObjectOf(hit->hit), ground);
    s.RunFor(3.0);
    EXPECT_NEAR(box->Position().y, -9.5f, 0.05f);  // the box fell onto it
}

TEST(PhysicsService, KinematicBodyFollowsItsObjectAndPushesWhatItMeets) {
    PhysicsScene s;
    s.Ground();
    GameObject* pusher = s.Box("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher->Get<RigidBody>()->SetKinematic(true);
    GameObject* box = s.Box("Box", {0.0f, 0.5f, 0.0f});
    s.RunFor(0.2);

    // Slide the pusher along +x at 3 m/s, a little each frame, as a game rule would.
    for (int frame = 0; frame < 120; ++frame) {
        pusher->Translate({0.05f, 0.0f, 0.0f}, Space::World);
        s.t.frames.Step();
    }
    EXPECT_NEAR(pusher->Get<RigidBody>()->Position().x, 3.0f, 1e-3f);
    EXPECT_GT(box->Position().x, 3.4f);  // pushed ahead of it
}

TEST(PhysicsService, DeactivatedBodyLeavesTheWorldAndComesBackAtRestWhereItIsPut) {
    PhysicsScene s;
    s.Ground();
    GameObject* box = s.Box("Box", {0.0f, 5.0f, 0.0f});
    s.RunFor(0.3);
    box->SetActive(false);
    const glm::vec3 parked = box->Position();
    EXPECT_EQ(FirstObjectBelow(s.physics, {0.0f, 20.0f, 0.0f}), s.t.engine.FindObject("Ground"));
    s.RunFor(1.0);
    EXPECT_EQ(box->Position(), parked);  // nothing moved it while away

    box->SetPosition({4.0f, 3.0f, 0.0f});
    box->SetActive(true);
    EXPECT_EQ(box->Get<RigidBody>()->Velocity(), glm::vec3(0.0f));
    s.t.frames.Step();
    EXPECT_NEAR(box->Position().x, 4.0f, 1e-4f);
    EXPECT_GT(box->Position().y, 2.95f);  // starts falling from rest
    s.RunFor(2.0);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

TEST(PhysicsService, PushesAndSettingsOfARigidBodyReachTheWorld) {
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> act;  // on a 2 kg body at rest in the air, no gravity
        glm::vec3 velocity;                   // right after the act
    };
    const Case cases[] = {
        {"velocity change",
         [](RigidBody& b) {
             b.AddForce({0, 0, 5}, ForceMode::VelocityChange);
         },
         {0, 0, 5}},
        {"impulse",
         [](RigidBody& b) {
             b.AddForce({0, 0, 5}, ForceMode::Impulse);
         },
         {0, 0, 2.5f}},
        {"set velocity",
         [](RigidBody& b) {
             b.SetVelocity({1, 2, 3});
         },
         {1, 2, 3}},
        {"explosion below-left",
         [](RigidBody& b) {
             b.AddExplosionForce(10.0f, b.Position() - glm::vec3(1, 0, 0), 5.0f, 0.0f,
                                 ForceMode::VelocityChange);
         },
         {8, 0, 0}},  // 10 × (1 − 1/5), pointing away from the blast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject* ball = s.t.engine.CreateObject("Ball");
        ball->SetPosition({0.0f, 10.0f, 0.0f});
        auto* body = ball->Add<RigidBody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        ball->Add<SphereCollider>();
        c.act(*body);
        EXPECT_NEAR(glm::distance(body->Velocity(), c.velocity), 0.0f, 1e-4f);
        s.RunFor(1.0);
        EXPECT_NEAR(glm::distance(ball->Position(), glm::vec3(0, 10, 0) + c.velocity), 0.0f, 0.03f);
    }

    // Gravity back on with a frozen height: it does not fall. Spin shows as angular velocity.
    PhysicsScene s;
    GameObject* ball = s.t.engine.CreateObject("Ball");
    ball->SetPosition({0.0f, 10.0f, 0.0f});
    auto* body = ball->Add<RigidBody>();
    ball->Add<SphereCollider>();
    body->SetConstraints(kFreezePositionY);
    body->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    s.RunFor(0.5);
    EXPECT_NEAR(ball->Position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body->AngularVelocity().y, 2.0f, 0.1f);
    EXPECT_GT(AngleBetween(ball->Rotation(), glm::quat(1, 0, 0, 0)), 40.0f);  // turned with it
    body->SetConstraints(kFreezeNone);
    s.RunFor(0.5);
    EXPECT_LT(ball->Position().y, 9.0f);
}

// A static collider two levels down follows whatever moves above it: each change of an
// ancestor's position, rotation or scale, or of the chain itself, reaches its world entry by
// the next step, and a step with nothing changed leaves it where it is.
TEST(PhysicsService, StaticColliderFollowsEveryChangeAboveIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject& root, GameObject& middle, GameObject& other)> change;
        glm::vec3 top;  // where a ray from above meets the box's top afterwards
    };
    const Case cases[] = {
        {"root moved",
         [](GameObject& r, GameObject&, GameObject&) {
             r.SetPosition({3, 1, 0});
         },
         {3.0f, 1.5f, 0.0f}},
        {"middle moved",
         [](GameObject&, GameObject& m, GameObject&) {
             m.SetLocalPosition({0, 2, 0});
         },
         {0.0f, 2.5f, 0.0f}},
        {"root scaled",
         [](GameObject& r, GameObject&, GameObject&) { r.SetLocalScale(glm::vec3(2.0f)); },
         {0.0f, 1.0f, 0.0f}},
        {"middle turned upside down",
         [](GameObject&, GameObject& m, GameObject&) {
             m.SetLocalPosition({0, 4, 0});
             m.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
         },
         {0.0f, 4.5f, 0.0f}},
        {"moved under another root",
         [](GameObject&, GameObject& m, GameObject& o) { m.SetParent(&o, false); },
         {-5.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject* root = s.t.engine.CreateObject("Root");
        GameObject* other = s.t.engine.CreateObject("Other");
        other->SetPosition({-5.0f, 0.0f, 0.0f});
        GameObject* middle = s.t.engine.CreateObject("Middle", root);
        GameObject* leaf = s.t.engine.CreateObject("Leaf", middle);
        leaf->Add<BoxCollider>()->SetCenterAndSize(glm::vec3(0.0f), glm::vec3(1.0f));
        const auto top = [&](glm::vec3 at) {
            const auto hit = s.physics.Queries().RayCast(at + glm::vec3(0, 20, 0), kDown, 40.0f);
            return hit ? hit->point.y : -100.0f;
        };
        s.t.frames.Step(2);
        EXPECT_NEAR(top({0, 0, 0}), 0.5f, 1e-3f);
        c.change(*root, *middle, *other);
        s.t.frames.Step(1);
        EXPECT_NEAR(top(c.top), c.top.y, 1e-3f);
        s.t.frames.Step(2);
        EXPECT_NEAR(top(c.top), c.top.y, 1e-3f);
    }
}

TEST(PhysicsService, ShapesTakeTheirCentreSizeAndObjectScaleAndVanishWhenDisabled) {
    auto floor = std::make_shared<const MeshData>(testing::FloorMesh(0.5f, 4.0f, 9));
    struct Case {
        const char* name;
        std::function<Collider*(GameObject&)> add;
        float top;  // highest point at scale 1, object at the origin
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             auto* box = o.Add<BoxCollider>();
             box->SetCenterAndSize({0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
             return box;
         },
         1.5f},
        {"sphere",
         [](GameObject& o) {
             auto* sphere = o.Add<SphereCollider>();
             sphere->SetCenter({0.0f, 0.5f, 0.0f});
             sphere->SetRadius(0.75f);
             return sphere;
         },
         1.25f},
        {"capsule",
         [](GameObject& o) {
             auto* capsule = o.Add<CapsuleCollider>();
             capsule->SetHeight(3.0f);
             capsule->SetRadius(0.25f);
             return capsule;
         },
         1.5f},
        {"mesh",
         [&floor](GameObject& o) {
             auto* mesh = o.Add<MeshCollider>();
             mesh->SetMesh(floor);
             return mesh;
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject* thing = s.t.engine.CreateObject("Thing");
        Collider* collider = c.add(*thing);
        const auto top = [&] {
            const auto hit = s.physics.Queries().RayCast({0.0f, 10.0f, 0.0f}, kDown, 20.0f);
            return hit ? hit->point.y : -100.0f;
        };
        EXPECT_NEAR(top(), c.top, 1e-3f);
        // Scaled by its object from the next step on (a mesh keeps its own size).
        thing->SetLocalScale(glm::vec3(2.0f));
        s.t.frames.Step(2);
        EXPECT_NEAR(top(), c.name == std::string("mesh") ? c.top : 2.0f * c.top, 1e-3f);
        collider->SetEnabled(false);
        EXPECT_EQ(top(), -100.0f);
        collider->SetEnabled(true);
        thing->SetActive(false);
        EXPECT_EQ(top(), -100.0f);
        thing->SetActive(true);
        EXPECT_GT(top(), 0.0f);
    }
}

TEST(PhysicsService, TheSameSceneRunTwiceEndsInTheSamePosesBitForBit) {
    const auto run = [] {
        PhysicsScene s;
        s.Ground();
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 24; ++i) {
            GameObject* box = s.Box("Box", {0.3f * (i % 4), 1.0f + 1.1f * i, 0.2f * (i % 3)});
            box->SetEulerAngles({7.0f * i, 13.0f * i, 0.0f});
            boxes.push_back(box);
        }
        s.RunFor(5.0);
        std::vector<float> poses;
        for (const GameObject* box : boxes) {
            for (int k = 0; k < 3; ++k)
                poses.push_back(box->Position()[k]);
            for (int k = 0; k < 4; ++k)
                poses.push_back(box->Rotation()[k]);
        }
        return poses;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
}

// --- contacts -----------------------------------------------------------------------------------

TEST(PhysicsService, ContactHooksReachBothObjectsWithTheOtherObjectAndNormal) {
    PhysicsScene s;
    HookRecords log;
    GameObject* ground = s.Ground();
    ground->Add<ContactRecorder>(&log);
    GameObject* box = s.Box("Box", {0.0f, 1.0f, 0.0f});
    box->Add<ContactRecorder>(&log);

    s.RunFor(1.0);
    for (const auto& [self, other, normal] :
         {std::tuple{"Box", ground, kUp}, std::tuple{"Ground", box, kDown}}) {
        SCOPED_TRACE(self);
        const auto enters = Of(log, self, ContactKind::ContactEnter);
        ASSERT_EQ(enters.size(), 1u);
        EXPECT_EQ(enters[0].other, other);
        EXPECT_NEAR(glm::dot(enters[0].normal, normal), 1.0f, 1e-3f);  // from the other to self
        EXPECT_GE(enters[0].points, 1u);
        const auto stays = Of(log, self, ContactKind::ContactStay);
        EXPECT_GT(stays.size(), 20u);
        EXPECT_EQ(stays.back().other, other);
        EXPECT_TRUE(Of(log, self, ContactKind::ContactExit).empty());
    }
    // The box's hooks name the ground's collider and no body; the ground's name the box's.
    const auto boxSees = Of(log, "Box", ContactKind::ContactEnter)[0];
    EXPECT_EQ(boxSees.otherCollider, ground->Get<BoxCollider>());
    EXPECT_TRUE(boxSees.otherBody == nullptr);
    const auto groundSees = Of(log, "Ground", ContactKind::ContactEnter)[0];
    EXPECT_EQ(groundSees.otherCollider, box->Get<BoxCollider>());
    EXPECT_EQ(groundSees.otherBody, box->Get<RigidBody>());
    // Each step's event goes to the object made first, then to the other.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].self, "Ground");
    EXPECT_EQ(log[1].self, "Box");
    EXPECT_EQ(log[0].frame, log[1].frame);

    // Lifted off: one exit on each side, and nothing after it.
    box->Get<RigidBody>()->SetVelocity({0.0f, 8.0f, 0.0f});
    s.RunFor(0.3);
    for (const auto& [self, other] : {std::pair{"Box", ground}, std::pair{"Ground", box}}) {
        SCOPED_TRACE(self);
        const auto exits = Of(log, self, ContactKind::ContactExit);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0].other, other);
        EXPECT_EQ(exits[0].points, 0u);
    }
    const std::uint64_t exitFrame = Of(log, "Box", ContactKind::ContactExit)[0].frame;
    for (const auto& r : log)
        EXPECT_LE(r.frame, exitFrame);
    EXPECT_TRUE(Of(log, "Box", ContactKind::TriggerEnter).empty());
}

// 2.5 m of free fall ends at sqrt(2 g h) = 7.0 m/s; the hooks get it from each side's view.
TEST(PhysicsService, ContactHooksGetTheRelativeVelocityOfTheImpact) {
    PhysicsScene s;
    HookRecords log;
    s.Ground()->Add<ContactRecorder>(&log);
    GameObject* box = s.Box("Box", {0.0f, 3.0f, 0.0f});  // its bottom 2.5 m above the ground
    box->Add<ContactRecorder>(&log);
    s.RunFor(1.5);
    const auto boxSees = Of(log, "Box", ContactKind::ContactEnter);
    const auto groundSees = Of(log, "Ground", ContactKind::ContactEnter);
    ASSERT_EQ(boxSees.size(), 1u);
    ASSERT_EQ(groundSees.size(), 1u);
    // The ground moves up at the box; the box moves down at the ground.
    EXPECT_NEAR(boxSees[0].relativeVelocity.y, 7.0f, 0.3f);
    EXPECT_NEAR(groundSees[0].relativeVelocity.y, -7.0f, 0.3f);
    EXPECT_NEAR(boxSees[0].relativeVelocity.x, 0.0f, 0.05f);
}

TEST(PhysicsService, TriggerEnterAndExitReachTheZoneAndTheBodyPassingThrough) {
    PhysicsScene s;
    HookRecords log;
    s.Ground(-20.0f);
    GameObject* zone = s.t.engine.CreateObject("Zone");
    zone->SetPosition({0.0f, 0.0f, 0.0f});
    auto* volume = zone->Add<BoxCollider>();
    volume->SetSize({4.0f, 1.0f, 4.0f});
    volume->SetTrigger(true);
    zone->Add<ContactRecorder>(&log);
    GameObject* box = s.Box("Box", {0.0f, 3.0f, 0.0f});
    box->Add<ContactRecorder>(&log);

    s.RunFor(2.0);  // falls through the zone without touching it
    EXPECT_LT(box->Position().y, -2.0f);
    for (const auto& [self, other] : {std::pair{"Zone", box}, std::pair{"Box", zone}}) {
        SCOPED_TRACE(self);
        const auto enters = Of(log, self, ContactKind::TriggerEnter);
        const auto exits = Of(log, self, ContactKind::TriggerExit);
        ASSERT_EQ(enters.size(), 1u);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(enters[0].other, other);
        EXPECT_EQ(exits[0].other, other);
        EXPECT_LT(enters[0].frame, exits[0].frame);
        EXPECT_EQ(enters[0].points, 0u);
        EXPECT_EQ(enters[0].normal, glm::vec3(0.0f));
        EXPECT_TRUE(Of(log, self, ContactKind::ContactEnter).empty());
    }
}

TEST(PhysicsService, ObjectDestroyedMidContactGetsNoHookAndTheOtherSideGetsItsExit) {
    struct Case {
        const char* name;
        ContactKind destroyOn;  // the ground destroys the box in its hook of this kind
    };
    for (const Case& c :
         {Case{"on enter", ContactKind::ContactEnter}, Case{"on stay", ContactKind::ContactStay}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        LogCapture logs;
        HookRecords log;
        GameObject* ground = s.Ground();
        auto* groundHooks = ground->Add<ContactRecorder>(&log);
        GameObject* box = s.Box("Box", {0.0f, 0.6f, 0.0f});
        box->Add<ContactRecorder>(&log);
        // A second box on the ground that stays: the ground goes on getting its hooks.
        GameObject* other = s.Box("Other", {3.0f, 0.6f, 0.0f});
        const ObjectRef boxRef = box;
        std::size_t destroyedAt = 0;
        groundHooks->onHook = [&](ContactRecorder& self, ContactKind kind, const Contact& hit) {
            if (kind == c.destroyOn && hit.other == boxRef && destroyedAt == 0) {
                self.OwnerEngine().Destroy(hit.other);
                destroyedAt = log.size();
            }
        };

        s.RunFor(1.0);
        ASSERT_NE(destroyedAt, 0u);
        EXPECT_FALSE(boxRef);
        // The box heard nothing from the moment it was destroyed (the same event included).
        for (std::size_t i = destroyedAt; i < log.size(); ++i)
            EXPECT_NE(log[i].self, "Box") << i;
        if (c.destroyOn == ContactKind::ContactEnter) {
            EXPECT_TRUE(Of(log, "Box", ContactKind::ContactEnter).empty());
        }
        // The ground's pair with the box ends with one exit naming a missing object.
        const auto exits = Of(log, "Ground", ContactKind::ContactExit);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_FALSE(exits[0].other);
        std::size_t staysWithOther = 0;
        for (const auto& r : Of(log, "Ground", ContactKind::ContactStay))
            staysWithOther += r.other == other ? 1 : 0;
        EXPECT_GT(staysWithOther, 20u);
        EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
        EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
    }
}

// --- queries ------------------------------------------------------------------------------------

TEST(PhysicsService, RaysAndOverlapsNameTheCollidersObjectAndItsBody) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    // A body on the root, its collider on a child object.
    GameObject* car = s.t.engine.CreateObject("Car");
    car->SetPosition({5.0f, 3.0f, 0.0f});
    auto* body = car->Add<RigidBody>();
    body->SetKinematic(true);
    GameObject* shell = s.t.engine.CreateObject("Shell", car);
    shell->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* shellCollider = shell->Add<BoxCollider>();

    EXPECT_EQ(FirstObjectBelow(s.physics, {0.0f, 10.0f, 0.0f}), ground);
    const auto hit = s.physics.Queries().RayCast({5.0f, 10.0f, 0.0f}, kDown, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);
    EXPECT_EQ(s.physics.ObjectOf(hit->hit), shell);
    EXPECT_EQ(s.physics.ColliderComponentOf(hit->hit), shellCollider);
    EXPECT_EQ(s.physics.BodyOf(hit->hit), body);
    EXPECT_EQ(shellCollider->AttachedBody(), body);
    EXPECT_EQ(s.physics.BodyOf(s.physics.HitOf(*ground->Get<BoxCollider>())), nullptr);

    const auto found = s.physics.Queries().OverlapSphere({5.0f, 4.0f, 0.0f}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(s.physics.ObjectOf(found[0]), shell);

    // The object's layer is the collider's, from the next step on.
    shell->SetLayer(5);
    s.t.frames.Step(2);
    const LayerMask allButFive = kAllLayers & ~LayerBit(5);
    EXPECT_EQ(s.physics.Queries().RayCast({5.0f, 10.0f, 0.0f}, kDown, 50.0f, allButFive)->hit,
              s.physics.HitOf(*ground->Get<BoxCollider>()));
}

TEST(PhysicsService, RuleTestsSwapInScriptedQueriesThatMapToTheirObjects) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* crate = s.Box("Crate", {10.0f, 0.5f, 10.0f});
    auto& script = s.physics.ReplaceQueries(std::make_unique<ScriptedPhysicsQueries>());
    RayHit scripted;
    scripted.hit = s.physics.HitOf(*crate->Get<BoxCollider>());
    script.QueueRayHit(scripted);

    // The rule asks straight above the ground but sees what the script says.
    EXPECT_EQ(FirstObjectBelow(s.physics, {0.0f, 10.0f, 0.0f}), crate);
    EXPECT_EQ(FirstObjectBelow(s.physics, {0.0f, 10.0f, 0.0f}), nullptr);  // script ran dry
    ASSERT_EQ(script.RayCalls().size(), 2u);
    EXPECT_EQ(script.RayCalls()[0].maxDistance, 50.0f);

    s.physics.RestoreQueries();
    EXPECT_EQ(FirstObjectBelow(s.physics, {0.0f, 10.0f, 0.0f}), ground);
}

// --- attachment and copies
// ------------------------------------------------------------------------

TEST(PhysicsService, CollidersAttachToABodyMadeAfterThemAndStayWhenItGoes) {
    PhysicsScene s;
    LogCapture logs;
    s.Ground();
    GameObject* crate = s.t.engine.CreateObject("Crate");
    crate->SetPosition({0.0f, 4.0f, 0.0f});
    auto* collider = crate->Add<BoxCollider>();
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    auto* body = crate->Add<RigidBody>();
    EXPECT_EQ(collider->AttachedBody(), body);
    s.RunFor(0.4);
    EXPECT_LT(crate->Position().y, 3.5f);  // the collider falls with it

    // Without its body the collider stays where the object now is, as a static one.
    s.t.engine.Destroy(body);
    s.t.frames.Step();
    const float parkedAt = crate->Position().y;
    s.RunFor(0.5);
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    EXPECT_TRUE(collider->Id());
    EXPECT_EQ(crate->Position().y, parkedAt);
    const auto hit = s.physics.Queries().RayCast({0.0f, 10.0f, 0.0f}, kDown, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.physics.ObjectOf(hit->hit), crate);
    EXPECT_NEAR(hit->point.y, parkedAt + 0.5f, 1e-3f);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST(PhysicsService, CopiesOfATemplateSimulateOnTheirOwn) {
    PhysicsScene s;
    s.Ground();
    GameObject* crate = s.t.engine.CreateTemplate("Crate");
    auto* templateBody = crate->Add<RigidBody>();
    templateBody->SetMass(3.0f);
    GameObject* lid = s.t.engine.CreateObject("Lid", crate);
    lid->SetLocalPosition({0.0f, 0.75f, 0.0f});
    lid->Add<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});
    crate->Add<BoxCollider>();
    EXPECT_EQ(s.physics.BodyCount(), 0u);  // a template lives in no world

    GameObject* a = s.t.engine.Instantiate(*crate, {0.0f, 3.0f, 0.0f}, {1, 0, 0, 0});
    GameObject* b = s.t.engine.Instantiate(*crate, {6.0f, 3.0f, 0.0f}, {1, 0, 0, 0});
    EXPECT_EQ(s.physics.BodyCount(), 2u);
    EXPECT_EQ(s.physics.ColliderCount(), 5u);  // ground + two each
    auto* bodyA = a->Get<RigidBody>();
    auto* bodyB = b->Get<RigidBody>();
    EXPECT_NE(bodyA->Id(), bodyB->Id());
    EXPECT_EQ(bodyA->Mass(), 3.0f);
    EXPECT_EQ(a->Child(0)->Get<BoxCollider>()->AttachedBody(), bodyA);
    EXPECT_EQ(b->Child(0)->Get<BoxCollider>()->AttachedBody(), bodyB);

    bodyB->SetVelocity({0.0f, 0.0f, 4.0f});
    s.RunFor(2.0);
    EXPECT_NEAR(a->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(a->Position().z, 0.0f, 1e-3f);
    EXPECT_GT(b->Position().z, 1.0f);
    // The lid rides on its own copy.
    EXPECT_NEAR(a->Child(0)->Position().y, 1.25f, 0.03f);

    s.t.engine.Destroy(a);
    s.t.frames.Step();
    EXPECT_EQ(s.physics.BodyCount(), 1u);
    const glm::vec3 before = b->Position();
    bodyB->SetVelocity({0.0f, 5.0f, 0.0f});
    s.RunFor(0.2);
    EXPECT_GT(b->Position().y, before.y);
}

}  // namespace
}  // namespace engine
