// Every operator new of this binary is counted (tests/support/CountingNew.cpp). The physics hot
// paths (stepping with contacts, sending them to objects without hooks, rays, overlaps into a
// buffer, sphere casts) must not move it once their buffers have grown. Bullet's own aligned
// allocations do not go through operator new and are not counted.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/core/FrameStepper.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/AllocationCount.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

template <class F>
std::size_t AllocationsOf(F&& f) {
    const std::size_t before = brickfall_test_support::AllocationCount();
    f();
    return brickfall_test_support::AllocationCount() - before;
}

/// A ground and a 6 × 6 grid of crates dropped onto it; one in four has its collider on a child.
void Crates(Engine& engine) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->Add<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    for (int i = 0; i < 36; ++i) {
        GameObject* crate = engine.CreateObject("Crate");
        crate->SetPosition({static_cast<float>(i % 6) * 1.5f - 4.0f, 0.6f,
                            static_cast<float>(i / 6) * 1.5f - 4.0f});
        crate->Add<RigidBody>();
        if (i % 4 == 0) {
            engine.CreateObject("Shell", crate)->Add<BoxCollider>();
        } else {
            crate->Add<BoxCollider>();
        }
    }
}

TEST(PhysicsAllocations, StepsAndContactsWithoutHooksAllocateNothing) {
    TestEngine t;
    PhysicsService& physics = PhysicsService::Of(t.engine);
    Crates(t.engine);
    const auto step = [&] {
        physics.Step(kDt);
        physics.DispatchContacts();
    };
    for (int i = 0; i < 25; ++i)
        step();  // landed; the buffers have grown
    std::size_t events = 0;
    const std::size_t n = AllocationsOf([&] {
        for (int i = 0; i < 25; ++i) {
            step();
            events += physics.World().Events().size();
        }
    });
    EXPECT_GT(events, 25u * 30u) << "the crates rest on the ground, touching it every step";
    EXPECT_EQ(n, 0u);
}

TEST(PhysicsAllocations, QueriesAllocateNothingOnceTheirBuffersHaveGrown) {
    PhysicsWorld world;
    ColliderDesc ground;
    ground.size = {40.0f, 1.0f, 40.0f};
    ground.position = {0.0f, -0.5f, 0.0f};
    world.CreateCollider(ground);
    for (int i = 0; i < 30; ++i) {
        BodyDesc bd;
        bd.position = {static_cast<float>(i % 6) * 1.2f - 3.0f, 0.5f,
                       static_cast<float>(i / 6) * 1.2f - 3.0f};
        ColliderDesc cd;
        cd.body = world.CreateBody(bd);
        world.CreateCollider(cd);
    }
    world.Step(kDt);
    std::array<ColliderHit, 64> buffer{};
    struct Case {
        std::string what;
        std::function<bool()> query;  // true when it found something
    };
    const Case cases[] = {
        {"ray",
         [&] {
             return world.RayCast({0.0f, 5.0f, 0.3f}, {0.0f, -1.0f, 0.0f}, 20.0f).has_value();
         }},
        {"overlap into a buffer",
         [&] {
             return world.OverlapSphereInto({0.0f, 0.5f, 0.0f}, 3.0f, buffer) > 10;
         }},
        {"sphere cast",
         [&] {
             return world.SphereCast({-10.0f, 0.5f, 0.6f}, 0.4f, {1.0f, 0.0f, 0.0f}, 20.0f)
                 .has_value();
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.query()) << c.what;  // warms the buffers
        bool found = true;
        const std::size_t n = AllocationsOf([&] {
            for (int i = 0; i < 50; ++i)
                found = c.query() && found;
        });
        EXPECT_TRUE(found) << c.what;
        EXPECT_EQ(n, 0u) << c.what;
    }
    // The list form allocates its answer and nothing else.
    ASSERT_FALSE(world.OverlapSphere({0.0f, 0.5f, 0.0f}, 3.0f).empty());
    EXPECT_EQ(AllocationsOf([&] { world.OverlapSphere({0.0f, 0.5f, 0.0f}, 3.0f); }), 1u);
}

}  // namespace
}  // namespace engine
