// The follow camera against real colliders: pulled in to a wall between the target and the
// camera (head on, by a post only the sphere's side meets, right behind the pivot), not by the
// target's own capsule nor by a wall on a layer it ignores, and eased back out once clear.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/FrameStepper.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/OrbitCamera.h"
#include "game/camera/CameraWalls.h"

namespace game {
namespace {

using engine::BoxCollider;
using engine::GameObject;

constexpr int kGlassLayer = 5;
constexpr int kPlayerLayer = 6;

class WallScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PhysicsService::Of(t.engine);
        target = t.engine.CreateObject("Player");
        target->SetLayer(kPlayerLayer);
        auto* capsule = target->Add<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        // The camera sits behind the target along -Z: heading 0, level, 8 units out.
        orbit = t.engine.CreateObject("Camera")->Add<engine::OrbitCamera>();
        orbit->target = target;
        orbit->pivotOffset = {0, 1, 0};
        orbit->distance = 8.0f;
        orbit->pitch = 0.0f;
        orbit->wallRadius = 0.3f;
        orbit->wallMargin = 0.1f;
        KeepOutOfWalls(*orbit, ~(engine::LayerBit(kGlassLayer) | engine::LayerBit(kPlayerLayer)));
    }

    GameObject* Wall(glm::vec3 at, glm::vec3 size, int layer = 0) {
        GameObject* wall = t.engine.CreateObject("Wall");
        wall->SetPosition(at);
        wall->SetLayer(layer);
        wall->Add<BoxCollider>()->SetSize(size);
        return wall;
    }

    float CameraZ() const { return orbit->Object().Position().z; }

    engine::TestEngine t;
    GameObject* target = nullptr;
    engine::OrbitCamera* orbit = nullptr;
};

TEST_F(WallScene, AWallBetweenTargetAndCameraPullsItInToTheHitLessTheMargin) {
    struct Case {
        const char* what;
        glm::vec3 at, size;
        int layer;
        float distance;  // expected distance from the pivot
        float tolerance = 0.02f;
    };
    const Case cases[] = {
        // Near face at z = -3.75: the sphere stops 0.3 short of it, the camera 0.1 more.
        {"head on", {0, 1, -4}, {10, 10, 0.5f}, 0, 3.75f - 0.3f - 0.1f},
        // A post 0.15..0.35 off the line: a ray would miss it, the sphere's side meets its
        // edge 0.26 before the post's face (the sweep rounds a little near edges).
        {"a post beside the line",
         {0.25f, 1, -5},
         {0.2f, 10, 0.2f},
         0,
         4.9f - std::sqrt(0.3f * 0.3f - 0.15f * 0.15f) - 0.1f,
         0.04f},
        {"right behind the pivot", {0, 1, -0.6f}, {10, 10, 0.2f}, 0, orbit->minDistance},
        {"beyond the camera", {0, 1, -9}, {10, 10, 0.5f}, 0, 8.0f},
        {"on an ignored layer", {0, 1, -4}, {10, 10, 0.5f}, kGlassLayer, 8.0f},
        {"no wall: the target's own capsule, on a layer left out, is not one",
         {0, -50, 0},
         {1, 1, 1},
         0,
         8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = Wall(c.at, c.size, c.layer);
        t.frames.Step(2);
        EXPECT_NEAR(orbit->CurrentDistance(), c.distance, c.tolerance);
        EXPECT_NEAR(CameraZ(), -c.distance, c.tolerance);
        EXPECT_NEAR(glm::distance(orbit->Object().Position(), orbit->Pivot()), c.distance,
                    c.tolerance);
        t.engine.Destroy(wall);
        t.frames.RunFor(3.0);
        ASSERT_NEAR(orbit->CurrentDistance(), 8.0f, 1e-4f);
    }
}

TEST_F(WallScene, InAtOnceOutGentlyAndNeverInsideTheWallWhileTurning) {
    GameObject* wall = Wall({0, 1, -4}, {10, 10, 0.5f});
    t.frames.Step();
    EXPECT_NEAR(orbit->CurrentDistance(), 3.35f, 0.02f);  // the first frame already
    wall->SetActive(false);
    t.frames.Step();
    EXPECT_NEAR(orbit->CurrentDistance(), 3.35f + orbit->wallReturnSpeed / 60.0f, 0.02f);
    t.frames.RunFor(0.5);
    EXPECT_NEAR(orbit->CurrentDistance(), 3.35f + orbit->wallReturnSpeed * (0.5f + 1 / 60.0f),
                0.05f);
    t.frames.RunFor(1.0);
    EXPECT_FLOAT_EQ(orbit->CurrentDistance(), 8.0f);

    // A room 6 wide round the target: turning the camera, it never leaves the room.
    wall->SetActive(true);
    Wall({0, 1, 3.25f}, {10, 10, 0.5f});
    Wall({3.25f, 1, 0}, {0.5f, 10, 10});
    Wall({-3.25f, 1, 0}, {0.5f, 10, 10});
    orbit->SetInput(1.0f, 0.0f);
    for (int i = 0; i < 240; ++i) {
        t.frames.Step();
        const glm::vec3 at = orbit->Object().Position();
        ASSERT_LT(std::abs(at.x), 3.0f) << "frame " << i;
        ASSERT_LT(at.z, 3.0f) << "frame " << i;
        ASSERT_GT(at.z, -3.75f) << "frame " << i;
    }
}

TEST_F(WallScene, WithoutPhysicsOrACastTheCameraKeepsItsDistance) {
    Wall({0, 1, -4}, {10, 10, 0.5f});
    orbit->wallCast = nullptr;
    t.frames.Step();
    EXPECT_FLOAT_EQ(orbit->CurrentDistance(), 8.0f);

    engine::TestEngine bare;  // no physics service at all
    auto* lonely = bare.engine.CreateObject("Camera")->Add<engine::OrbitCamera>();
    KeepOutOfWalls(*lonely);
    bare.frames.Step();
    EXPECT_FLOAT_EQ(lonely->CurrentDistance(), lonely->distance);
}

TEST(SweepCameraSphere, AnswersTheSphereCentresTravelOrNothing) {
    engine::TestEngine t;
    engine::PhysicsService& physics = engine::PhysicsService::Of(t.engine);
    GameObject* wall = t.engine.CreateObject("Wall");
    wall->SetPosition({0, 0, 10});
    wall->Add<BoxCollider>()->SetSize({4, 4, 1});
    t.frames.Step();
    engine::PhysicsQueries& q = physics.Queries();
    const glm::vec3 forward{0, 0, 1};
    struct Case {
        glm::vec3 origin, direction;
        float maxDistance, radius;
        std::optional<float> travel;
        float tolerance = 1e-3f;
    };
    const Case cases[] = {
        {{0, 0, 0}, forward, 20.0f, 0.5f, 9.0f},
        {{0, 0, 0}, forward * 3.0f, 20.0f, 0.5f, 9.0f},     // any length of direction
        {{0, 0, 0}, forward, 20.0f, 0.0f, 9.5f},            // a plain ray
        {{0, 0, 0}, forward, 8.0f, 0.5f, std::nullopt},     // out of reach
        {{0, 0, 0}, forward, 9.2f, 0.5f, 9.0f},             // the sphere's front reaches it
        {{2.3f, 0, 0}, forward, 20.0f, 0.5f, 9.1f, 0.04f},  // only its side meets the edge
        {{2.7f, 0, 0}, forward, 20.0f, 0.5f, std::nullopt},
        {{0, 0, 9.2f}, forward, 20.0f, 0.5f, 0.0f},  // already touching
        {{0, 0, 0}, {0, 0, 0}, 20.0f, 0.5f, std::nullopt},
        {{0, 0, 0}, forward, 0.0f, 0.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin.x << "," << c.origin.z << " max "
                                        << c.maxDistance << " radius " << c.radius);
        const std::optional<float> travel = SweepCameraSphere(
            q, c.origin, c.direction, c.maxDistance, c.radius, engine::kAllLayers);
        ASSERT_EQ(travel.has_value(), c.travel.has_value());
        if (travel) {
            EXPECT_NEAR(*travel, *c.travel, c.tolerance);
        }
    }
}

}  // namespace
}  // namespace game
