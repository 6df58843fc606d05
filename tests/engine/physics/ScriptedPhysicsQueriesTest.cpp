/*
 * Checks ScriptedPhysicsQueries, a fake whose answers are queued in advance and then used up by
 * calls made through a PhysicsQueries reference. Each test scripts the answers first, runs the
 * queries, then reads the outcome back from the results, the recorded calls or the count of
 * answers left.
 */
#include <gtest/gtest.h>

#include "engine/physics/ScriptedPhysicsQueries.h"

namespace engine {
namespace {

// What a rule sees through the interface: a rule written against PhysicsQueries.
std::uint64_t FirstTargetInRange(PhysicsQueries& physics, glm::vec3 at) {
    // The first even tag in answer order wins, and 0 means that nothing matched or that the
    // overlap came back empty.
    for (const ColliderHit& hit : physics.OverlapSphere(at, 150.0f, LayerBit(12)))
        if (hit.userData % 2 == 0) return hit.userData;  // "carries the other side's tag"
    return 0;
}

TEST(ScriptedPhysicsQueries, AnswersInTheOrderQueuedRecordsEveryCallAndRunsDryToNothing) {
    ScriptedPhysicsQueries fake;
    RayHit ground;
    ground.point = {1.0f, 0.0f, 2.0f};
    ground.distance = 5.0f;
    ground.hit.userData = 12;
    fake.QueueRayHit(ground);
    fake.QueueRayHit(std::nullopt);
    // Both 8 and 4 are even, so getting 8 shows that the queued order is kept: 3 is skipped as odd
    // and 4 is never reached.
    fake.QueueOverlap({ColliderHit{{}, {}, 3}, ColliderHit{{}, {}, 8}, ColliderHit{{}, {}, 4}});

    PhysicsQueries& physics = fake;
    const std::optional<RayHit> first = physics.RayCast({0, 5, 0}, {0, -1, 0}, 100.0f, LayerBit(8));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->hit.userData, 12u);
    // This miss uses up the queued nullopt, while the next one meets an empty queue; the caller
    // sees the same result.
    EXPECT_FALSE(physics.RayCast({0, 5, 0}, {0, -1, 0}, 100.0f));
    EXPECT_FALSE(physics.RayCast({0, 5, 0}, {0, -1, 0}, 100.0f));  // the queue ran dry
    EXPECT_EQ(FirstTargetInRange(physics, {0, 0, 0}), 8u);
    EXPECT_EQ(FirstTargetInRange(physics, {0, 0, 0}), 0u);

    // The call made after the queue ran dry is recorded too.
    ASSERT_EQ(fake.RayCalls().size(), 3u);
    EXPECT_EQ(fake.RayCalls()[0].mask, LayerBit(8));
    EXPECT_EQ(fake.RayCalls()[0].maxDistance, 100.0f);
    ASSERT_EQ(fake.OverlapCalls().size(), 2u);
    EXPECT_EQ(fake.OverlapCalls()[0].radius, 150.0f);
    EXPECT_EQ(fake.OverlapCalls()[0].mask, LayerBit(12));
    EXPECT_EQ(fake.PendingRayAnswers(), 0u);
    EXPECT_EQ(fake.PendingOverlapAnswers(), 0u);
}

TEST(ScriptedPhysicsQueries, SphereCastsAndBufferedOverlapsTakeTheirScriptedAnswers) {
    ScriptedPhysicsQueries fake;
    RayHit wall;
    wall.distance = 2.5f;
    fake.QueueSphereCastHit(wall);
    fake.QueueOverlap({ColliderHit{{}, {}, 3}, ColliderHit{{}, {}, 8}, ColliderHit{{}, {}, 4}});
    PhysicsQueries& physics = fake;
    const std::optional<RayHit> cast = physics.SphereCast({0, 1, 0}, 0.3f, {0, 0, -1}, 6.0f);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->distance, 2.5f);
    EXPECT_FALSE(physics.SphereCast({0, 1, 0}, 0.3f, {0, 0, -1}, 6.0f));
    ASSERT_EQ(fake.SphereCastCalls().size(), 2u);
    EXPECT_EQ(fake.SphereCastCalls()[0].radius, 0.3f);
    // Two slots for three colliders: the first two written, three counted.
    ColliderHit buffer[2];
    // The return value counts the colliders found, not the slots filled, so it can exceed the
    // buffer's size.
    EXPECT_EQ(physics.OverlapSphereInto({0, 0, 0}, 5.0f, buffer), 3u);
    EXPECT_EQ(buffer[0].userData, 3u);
    EXPECT_EQ(buffer[1].userData, 8u);
}

}  // namespace
}  // namespace engine
