/*
 * Checks the transform maths of GameObject and the free rotation helpers against hand-worked
 * values. Most tests place a parent and a child, set local or world values on one, and read back
 * the other kind through the parent chain. The axes in use are +X right, +Y up and +Z forward, and
 * a yaw of 90 degrees turns +Z onto +X. Positions are compared within a tolerance, rotations
 * without regard to the quaternion's sign.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Maths.h"

namespace engine::test {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1; the
// absolute value accepts both.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

class Transforms : public ::testing::Test {
protected:
    // Members initialise in declaration order: the engine must exist before the objects, and the
    // parent before the child that names it.
    Engine engine{{.jobMode = JobMode::Inline}};
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
};

TEST_F(Transforms, WorldValuesFollowTheParentChain) {
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Yaw(90));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});

    // Yaw 90 turns +Z onto +X; scale 2 doubles the offset.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->Right(), {0, 0, -1});
    ExpectNear(child->Up(), {0, 1, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});

    // The world offset from the parent is (0, 5, 0), and dividing by its scale of 2 gives a local
    // height of 2.5.
    child->SetPosition({10, 5, 0});
    ExpectNear(child->LocalPosition(), {0, 2.5f, 0});
    // A world yaw of 180 under a parent already turned by 90 leaves 90 for the local rotation.
    child->SetRotation(Yaw(180));
    ExpectSameRotation(child->LocalRotation(), Yaw(90));
}

TEST_F(Transforms, PointsDirectionsAndVectorsGoBothWays) {
    parent->SetPosition({1, 2, 3});
    parent->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0))));
    // The uneven scale makes the three conversions differ: points take position, rotation and
    // scale, vectors drop the position, and directions drop the scale too.
    parent->SetLocalScale({1, 2, 0.5f});
    child->SetLocalPosition({0.5f, -1, 2});
    child->SetLocalRotation(Yaw(45));
    child->SetLocalScale({3, 3, 3});

    const glm::vec3 samples[] = {{0, 0, 0}, {1, 0, 0}, {-2.5f, 4, 7}, {0.1f, 0.2f, -0.3f}};
    for (const glm::vec3& p : samples) {
        ExpectNear(child->WorldToLocalPoint(child->LocalToWorldPoint(p)), p);
        ExpectNear(child->WorldToLocalDirection(child->LocalToWorldDirection(p)), p);
        ExpectNear(child->WorldToLocalVector(child->LocalToWorldVector(p)), p);
        EXPECT_NEAR(glm::length(child->LocalToWorldDirection(p)), glm::length(p), kEps)
            << "directions ignore scale";
    }
    ExpectNear(child->LocalToWorldPoint({0, 0, 0}), child->Position());
    // A local position is a point in the parent's space, so the parent's conversion must land on
    // the child.
    ExpectNear(parent->LocalToWorldPoint(child->LocalPosition()), child->Position());
}

TEST_F(Transforms, EulerAnglesReadBackWhatWasWrittenAndKeepTheOtherTwo) {
    // Angles read back in the 0 to 360 range, so 350 must not return as -10. Each pitch here lies
    // within 90 degrees of level, where one rotation has a single reading.
    const glm::vec3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},  {0, 0, 60},
                               {10, 20, 30}, {350, 270, 90}, {80, 190, 5}};
    for (const glm::vec3& degrees : cases) {
        child->SetLocalEulerAngles(degrees);
        ExpectNear(child->LocalEulerAngles(), degrees, 1e-2f);
    }
    // Roll applies first, then pitch, then yaw.
    child->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    // A positive pitch tips the nose down.
    child->SetLocalEulerAngles({90, 0, 0});
    ExpectNear(child->Forward(), {0, -1, 0});

    // Keep yaw and roll, change pitch: the pattern of "tilt" and "death pitch".
    child->SetLocalEulerAngles({10, 20, 30});
    glm::vec3 e = child->LocalEulerAngles();
    e.x = 300;
    child->SetLocalEulerAngles(e);
    ExpectNear(child->LocalEulerAngles(), {300, 20, 30}, 1e-2f);
}

TEST_F(Transforms, FacingTurningAndRotatingAboutAPoint) {
    // Without a parent, local and world values coincide in the rest of this test.
    child->SetParent(nullptr);
    child->SetPosition({0, 0, 0});
    child->FaceTowards({0, 0, -5});
    ExpectNear(child->Forward(), {0, 0, -1});
    ExpectNear(child->Up(), {0, 1, 0});
    child->FaceTowards({3, 0, 0}, {0, 0, 1});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->Up(), {0, 0, 1});
    child->FaceTowards({0, 10, 0});  // straight up: any up will do, but no NaN
    ExpectNear(child->Forward(), {0, 1, 0});

    child->SetRotation(glm::quat(1, 0, 0, 0));
    child->Rotate(glm::vec3(0, 90, 0));
    // After the yaw the object's own right axis points along world -Z; pitching about it sends
    // forward from +X to straight down.
    child->Rotate(glm::vec3(1, 0, 0), 90.0f, Space::Self);  // pitch about the turned right axis
    ExpectNear(child->Forward(), {0, -1, 0});
    child->SetRotation(Yaw(90));
    // Forward starts at +X and world Z carries it to +Y. In Space::Self the axis would be forward
    // itself, which would then stay put.
    child->Rotate(glm::vec3(0, 0, 1), 90.0f, Space::World);
    ExpectNear(child->Forward(), {0, 1, 0});

    child->SetRotation(glm::quat(1, 0, 0, 0));
    child->SetPosition({2, 0, 0});
    // The offset from the pivot is (1, 0, 0); a yaw of 90 makes it (0, 0, -1), hence (1, 0, -1).
    // The object turns along with it.
    child->RotateAbout({1, 0, 0}, {0, 1, 0}, 90.0f);
    ExpectNear(child->Position(), {1, 0, -1});
    ExpectNear(child->Forward(), {1, 0, 0});

    // The move follows the object's own axes by default: its forward is now +X, so x goes from 1
    // to 3.
    child->Translate({0, 0, 2});
    ExpectNear(child->Position(), {3, 0, -1});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Yaw(90));
    parent->SetLocalScale({2, 2, 2});
    GameObject* loose = engine.CreateObject("loose");
    loose->SetPosition({1, 1, 1});
    loose->SetLocalScale({4, 4, 4});

    // Keeping the world scale of 4 under a parent scaled by 2 forces the local scale down to 2.
    loose->SetParent(parent);
    ExpectNear(loose->Position(), {1, 1, 1});
    ExpectNear(loose->LossyScale(), {4, 4, 4});
    ExpectNear(loose->LocalScale(), {2, 2, 2});

    // With false the local values stay and the world ones change: the object now stands at its
    // former local position, (-0.5, 0.5, -2).
    loose->SetParent(nullptr, false);
    ExpectNear(loose->Position(), loose->LocalPosition());
    ExpectNear(loose->LocalScale(), {2, 2, 2});
}

TEST_F(Transforms, FacingLevelTurnsOnlyAboutUp) {
    child->SetParent(nullptr);
    child->SetPosition({0, 1, 0});
    // The height difference of 49 is ignored, leaving only the +Z part of the direction.
    child->FaceTowardsLevel({0, 50, 10});
    ExpectNear(child->Forward(), {0, 0, 1});
    child->FaceTowardsLevel({-3, -20, 0});
    ExpectNear(child->Forward(), {-1, 0, 0});
}

TEST(Rotations, InterpolationAndComparison) {
    const glm::quat a = Yaw(0);
    const glm::quat b = Yaw(90);
    ExpectSameRotation(Nlerp(a, b, 0.5f), Yaw(45));
    ExpectSameRotation(Nlerp(a, -b, 0.5f), Yaw(45));  // the short way whatever the sign
    // A factor above 1 is clamped, so the result stops at b.
    ExpectSameRotation(Nlerp(a, b, 3.0f), b);
    EXPECT_TRUE(RotationsNearlyEqual(Yaw(10), -Yaw(10)));
    // The tolerance lies somewhere between 0.05 and 0.5 degrees.
    EXPECT_TRUE(RotationsNearlyEqual(Yaw(10), Yaw(10.05f)));
    EXPECT_FALSE(RotationsNearlyEqual(Yaw(10), Yaw(10.5f)));
    // The angle is measured the short way across zero: 10 degrees up to 360 and 20 beyond.
    EXPECT_NEAR(AngleBetween(Yaw(350), Yaw(20)), 30.0f, 1e-2f);
    ExpectSameRotation(LookRotation({1, 0, 0}), Yaw(90));
    ExpectSameRotation(QuatFromEuler(EulerFromQuat(Yaw(123))), Yaw(123));
}

}  // namespace
}  // namespace engine::test
