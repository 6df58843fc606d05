// Queries of PhysicsWorld: rays, sphere overlaps (also into a caller's buffer) and sphere casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Builds small worlds of boxes, spheres and bodies, asks them for ray hits, sphere overlaps and
// sphere casts, and compares the answers with values worked out by hand from the sizes and
// positions. No test here steps the world, so a query must see colliders as soon as they are
// created, disabled or destroyed. Ground gives a box whose upper face lies at the given height:
// with top = 0 it is centred at y = -1 and reaches from -2 to 0. The table-driven tests run one
// cast per row and print the row's name when an expectation fails.
ColliderId Ground(PhysicsWorld& world, int layer = 0, float top = 0.0f) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = {200.0f, 2.0f, 200.0f};
    d.position = {0.0f, top - 1.0f, 0.0f};
    d.layer = layer;
    return world.CreateCollider(d);
}

// The level rays run along y = 1. Eastward they meet the trigger zone at x = 1.5 and the wall at x
// = 4.5, westward the body's two parts at x = -5.5 and x = -7.5. The expected distances are these
// face positions measured from the ray's origin.
TEST(PhysicsWorldQueries, RayCastReportsTheFirstHitWithinLengthMaskAndTriggerFilter) {
    PhysicsWorld world;
    const ColliderId ground = Ground(world, 1);
    ColliderDesc wall;
    wall.size = {1.0f, 10.0f, 10.0f};
    wall.position = {5.0f, 5.0f, 0.0f};
    wall.layer = 2;
    const ColliderId wallId = world.CreateCollider(wall);
    world.SetUserData(wallId, 42);
    // A copy of the wall moved in front of it, with its near face at 2 - 0.5 = 1.5. A ray that
    // counts triggers stops here; one that ignores them goes on to 4.5.
    ColliderDesc zone = wall;
    zone.position = {2.0f, 5.0f, 0.0f};
    zone.trigger = true;
    zone.layer = 2;
    const ColliderId zoneId = world.CreateCollider(zone);
    // A body with two colliders: the ray must name the one it met.
    BodyDesc bd;
    bd.kinematic = true;
    bd.position = {-6.0f, 1.0f, 0.0f};
    const BodyId body = world.CreateBody(bd);
    ColliderDesc part;
    part.body = body;
    part.size = glm::vec3(1.0f);
    part.layer = 3;
    const ColliderId near = world.CreateCollider(part);
    // Part positions are relative to the body: -6 - 2 puts this centre at x = -8, straight behind
    // the first part as seen from the origin.
    part.position = {-2.0f, 0.0f, 0.0f};
    part.layer = 4;
    const ColliderId far = world.CreateCollider(part);

    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        float length;
        LayerMask mask;
        QueryTriggers triggers;
        ColliderId expected;  // null: no hit
        // Measured in world units even if the direction is not a unit vector: the row with three
        // times east still expects 4.5, not 1.5.
        float distance;
    };
    const glm::vec3 east{1.0f, 0.0f, 0.0f}, west{-1.0f, 0.0f, 0.0f};
    // The masked row admits only layer 1, the ground's, which a level ray at y = 1 does not meet.
    // The row starting at x = 2 begins within the zone (1.5 to 2.5) and expects the wall at 4.5 -
    // 2 = 2.5, so a collider around the origin does not count as a hit.
    const Case cases[] = {
        {"wall", {0.0f, 1.0f, 0.0f}, east, 100.0f, kAllLayers, QueryTriggers::Ignore, wallId, 4.5f},
        {"unnormalised direction",
         {0.0f, 1.0f, 0.0f},
         east * 3.0f,
         100.0f,
         kAllLayers,
         QueryTriggers::Ignore,
         wallId,
         4.5f},
        {"too short", {0.0f, 1.0f, 0.0f}, east, 4.0f, kAllLayers, QueryTriggers::Ignore, {}, 0.0f},
        {"trigger",
         {0.0f, 1.0f, 0.0f},
         east,
         100.0f,
         kAllLayers,
         QueryTriggers::Collide,
         zoneId,
         1.5f},
        {"masked wall",
         {0.0f, 1.0f, 0.0f},
         east,
         100.0f,
         LayerBit(1),
         QueryTriggers::Ignore,
         {},
         0.0f},
        {"ground",
         {0.0f, 3.0f, 0.0f},
         {0.0f, -1.0f, 0.0f},
         100.0f,
         kAllLayers,
         QueryTriggers::Ignore,
         ground,
         3.0f},
        {"near part",
         {0.0f, 1.0f, 0.0f},
         west,
         100.0f,
         kAllLayers,
         QueryTriggers::Ignore,
         near,
         5.5f},
        {"far part behind a masked one",
         {0.0f, 1.0f, 0.0f},
         west,
         100.0f,
         LayerBit(4),
         QueryTriggers::Ignore,
         far,
         7.5f},
        {"from inside the trigger",
         {2.0f, 1.0f, 0.0f},
         east,
         100.0f,
         kAllLayers,
         QueryTriggers::Collide,
         wallId,
         2.5f},
        {"zero direction",
         {0.0f, 1.0f, 0.0f},
         glm::vec3(0.0f),
         100.0f,
         kAllLayers,
         QueryTriggers::Ignore,
         {},
         0.0f},
    };
    for (const Case& c : cases) {
        const std::optional<RayHit> hit =
            world.RayCast(c.origin, c.direction, c.length, c.mask, c.triggers);
        // Rows that expect a miss end here, which also keeps the zero direction away from
        // glm::normalize below, where it would give NaN.
        if (c.expected.IsNull()) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->hit.collider, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)),
                    0.0f, 1e-3f)
            << c.name;
        // The rays meet their faces square on, so the outward normal is the reverse of the unit
        // direction and the dot product is -1.
        EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(c.direction)), -1.0f, 1e-3f) << c.name;
    }
    // With the mask and trigger arguments left out, the ray still passes the zone and reaches the
    // wall: triggers are ignored by default.
    const std::optional<RayHit> wallHit = world.RayCast({0.0f, 1.0f, 0.0f}, east, 100.0f);
    ASSERT_TRUE(wallHit);
    EXPECT_EQ(wallHit->hit.userData, 42u);
    // The wall was created without a body, so its hit carries a null body id.
    EXPECT_TRUE(wallHit->hit.body.IsNull());
    const std::optional<RayHit> partHit = world.RayCast({0.0f, 1.0f, 0.0f}, west, 100.0f);
    ASSERT_TRUE(partHit);
    EXPECT_EQ(partHit->hit.body, body);

    // Disabled and destroyed colliders are not hit.
    world.SetEnabled(wallId, false);
    EXPECT_FALSE(world.RayCast({0.0f, 1.0f, 0.0f}, east, 100.0f));
    // Enabled again before it is destroyed, so that the disabled state cannot be what makes the
    // last ray miss.
    world.SetEnabled(wallId, true);
    world.DestroyCollider(wallId);
    EXPECT_FALSE(world.RayCast({0.0f, 1.0f, 0.0f}, east, 100.0f));
}

TEST(PhysicsWorldQueries, OverlapSphereListsCollidersInCreationOrderOnceEach) {
    PhysicsWorld world({0.0f, 0.0f, 0.0f});
    // Slots are reused out of order, so slot order and creation order differ.
    std::vector<ColliderId> made;
    auto sphereAt = [&](glm::vec3 p, bool trigger, int layer) {
        ColliderDesc d;
        d.shape = ColliderShape::Sphere;
        d.radius = 0.5f;
        d.position = p;
        d.trigger = trigger;
        d.layer = layer;
        made.push_back(world.CreateCollider(d));
        return made.back();
    };
    const ColliderId x0 = sphereAt({0.0f, 0.0f, 0.0f}, false, 0);
    const ColliderId x1 = sphereAt({1.0f, 0.0f, 0.0f}, false, 0);
    const ColliderId x2 = sphereAt({2.0f, 0.0f, 0.0f}, false, 0);
    // Freed in this order so that the next two creations take the slots back to front: c gets the
    // later one and d the earlier one.
    world.DestroyCollider(x0);
    world.DestroyCollider(x2);
    const ColliderId c = sphereAt({0.0f, 1.0f, 0.0f}, false, 0);  // slot of x2
    const ColliderId d = sphereAt({0.0f, -1.0f, 0.0f}, true, 0);  // slot of x0
    const ColliderId e = sphereAt({-1.0f, 0.0f, 0.0f}, false, 5);
    const ColliderId far = sphereAt({30.0f, 0.0f, 0.0f}, false, 0);
    (void)far;
    // A body with two colliders inside the sphere and one outside it.
    BodyDesc bd;
    bd.useGravity = false;
    bd.position = {0.0f, 0.0f, 1.0f};
    const BodyId body = world.CreateBody(bd);
    ColliderDesc part;
    part.body = body;
    part.size = glm::vec3(0.5f);
    const ColliderId p0 = world.CreateCollider(part);
    // World z = 1 + 20 = 21, outside the spheres queried below. A body with some colliders in
    // range must not bring in the rest.
    part.position = {0.0f, 0.0f, 20.0f};
    world.CreateCollider(part);
    part.position = {0.0f, 0.5f, 0.0f};
    const ColliderId p2 = world.CreateCollider(part);

    auto ids = [](const std::vector<ColliderHit>& hits) {
        std::vector<ColliderId> out;
        for (const ColliderHit& h : hits)
            out.push_back(h.collider);
        return out;
    };
    // Whole vectors are compared, so a wrong order, a duplicate or an extra hit fails. The default
    // call leaves out the trigger d; the next one lists it between c and e, its place by creation
    // and not by slot.
    EXPECT_EQ(ids(world.OverlapSphere(glm::vec3(0.0f), 2.0f)),
              (std::vector<ColliderId>{x1, c, e, p0, p2}));
    EXPECT_EQ(ids(world.OverlapSphere(glm::vec3(0.0f), 2.0f, kAllLayers, QueryTriggers::Collide)),
              (std::vector<ColliderId>{x1, c, d, e, p0, p2}));
    EXPECT_EQ(ids(world.OverlapSphere(glm::vec3(0.0f), 2.0f, LayerBit(5))),
              (std::vector<ColliderId>{e}));
    // Just touching counts; a hair beyond does not.
    EXPECT_EQ(ids(world.OverlapSphere({3.0f, 0.0f, 0.0f}, 1.51f)), (std::vector<ColliderId>{x1}));
    // The surface of x1 is at x = 1.5, which is 1.5 from this centre: a radius of 1.51 reaches it
    // and 1.45 stops 0.05 short.
    EXPECT_TRUE(world.OverlapSphere({3.0f, 0.0f, 0.0f}, 1.45f).empty());
    // Only p0 surrounds this centre. The bottom of p2 is at y = 0.25, just beyond the radius of
    // 0.2.
    const std::vector<ColliderHit> withBody = world.OverlapSphere({0.0f, 0.0f, 1.0f}, 0.2f);
    ASSERT_EQ(withBody.size(), 1u);
    EXPECT_EQ(withBody[0].body, body);

    // Into a caller's buffer: the same order, cut at the buffer's end, and the full count.
    struct BufferCase {
        std::size_t capacity;
        std::vector<ColliderId> written;
    };
    for (const BufferCase& bc :
         {BufferCase{8, {x1, c, d, e, p0, p2}}, BufferCase{3, {x1, c, d}}, BufferCase{0, {}}}) {
        std::vector<ColliderHit> buffer(bc.capacity);
        const std::size_t total = world.OverlapSphereInto(glm::vec3(0.0f), 2.0f, buffer, kAllLayers,
                                                          QueryTriggers::Collide);
        // The return value counts matches, not writes, so it stays 6 for capacities 3 and 0 too. A
        // total above the capacity tells the caller that the list was cut.
        EXPECT_EQ(total, 6u) << bc.capacity;
        // Drops the tail that received no hit: with capacity 8 and 6 matches, the last two
        // elements are still default ones.
        buffer.resize(std::min(total, bc.capacity));
        EXPECT_EQ(ids(buffer), bc.written) << bc.capacity;
    }
}

// Two boxes with the same top face: the ray meets both at the same distance, and the one made
// first wins whichever slot each sits in.
TEST(PhysicsWorldQueries, RayTiesGoToTheColliderMadeFirst) {
    // Without reuse, slot order and creation order agree, so that run alone could not tell which
    // of them breaks the tie.
    for (const bool reuseSlot : {false, true}) {
        PhysicsWorld world({0.0f, 0.0f, 0.0f});
        ColliderDesc d;
        d.size = {2.0f, 1.0f, 2.0f};
        d.position = {0.0f, 0.5f, 0.0f};
        ColliderId first, second;
        if (reuseSlot) {
            const ColliderId placeholder = world.CreateCollider(d);
            first = world.CreateCollider(d);
            world.DestroyCollider(placeholder);
            second = world.CreateCollider(d);  // made later, in the lower slot
            ASSERT_LT(second.index, first.index);
        } else {
            first = world.CreateCollider(d);
            second = world.CreateCollider(d);
        }
        // One ray over the centre and one off to the side, both within the half width of 1. The
        // shared top face is at y = 1, so each travels 5 - 1 = 4.
        for (const glm::vec3 from : {glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.7f, 5.0f, -0.3f)}) {
            const std::optional<RayHit> hit = world.RayCast(from, {0.0f, -1.0f, 0.0f}, 10.0f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->hit.collider, first) << reuseSlot;
            EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
        }
    }
}

TEST(PhysicsWorldQueries, SphereCastFindsTheFirstColliderTheSweptSphereMeets) {
    PhysicsWorld world({0.0f, 0.0f, 0.0f});
    auto wall = [&](float x, int layer, bool trigger) {
        ColliderDesc d;
        d.size = {0.2f, 4.0f, 4.0f};
        d.position = {x, 0.0f, 0.0f};
        d.layer = layer;
        d.trigger = trigger;
        return world.CreateCollider(d);
    };
    const ColliderId trigger = wall(2.0f, 0, true);
    const ColliderId onLayer3 = wall(4.0f, 3, false);
    const ColliderId plain = wall(6.0f, 0, false);
    // A body's two colliders: the sweep names the one it met, off the ray the centre follows.
    BodyDesc bd;
    // The walls reach only to z = 2, so sweeps along z = 0 meet just the walls and sweeps along z
    // = 5 just the body's parts.
    bd.position = {0.0f, 0.0f, 5.0f};
    const BodyId body = world.CreateBody(bd);
    ColliderDesc part;
    part.body = body;
    part.size = glm::vec3(0.5f);
    // This part lies behind the start of a sweep toward +x, so it must not be reported although it
    // belongs to the body that is hit.
    part.position = {-3.0f, 0.0f, 0.0f};
    world.CreateCollider(part);
    part.position = {3.0f, 0.7f, 0.0f};
    const ColliderId offAxis = world.CreateCollider(part);
    struct Case {
        const char* what;
        glm::vec3 origin;
        LayerMask mask;
        QueryTriggers triggers;
        float maxDistance;
        std::optional<ColliderId> first;
        float distance;  // the centre's travel to the touch
        // The walls face the sweep squarely, hence -x. Only the row that strikes an edge sets its
        // own normal.
        glm::vec3 normal{-1.0f, 0.0f, 0.0f};
    };
    const glm::vec3 o(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"triggers ignored, nearest solid", o, kAllLayers, QueryTriggers::Ignore, 20.0f, onLayer3,
         4.0f - 0.1f - 0.5f},
        {"triggers on", o, kAllLayers, QueryTriggers::Collide, 20.0f, trigger, 2.0f - 0.1f - 0.5f},
        {"layer 3 masked out", o, LayerBit(0), QueryTriggers::Ignore, 20.0f, plain,
         6.0f - 0.1f - 0.5f},
        {"too short", o, kAllLayers, QueryTriggers::Ignore, 3.0f, std::nullopt, 0.0f},
        // The centre passes 0.7 below the part's centre, 0.45 below its bottom face: the sphere
        // meets that face's near edge, 0.218 to the side of its lowest point. (Bullet rounds a
        // box's edges by its margin, which makes the touch come a little later.)
        {"a body's part beside the line",
         {0.0f, 0.0f, 5.0f},
         kAllLayers,
         QueryTriggers::Ignore,
         20.0f,
         offAxis,
         2.75f - std::sqrt(0.25f - 0.45f * 0.45f),
         {-0.436f, -0.9f, 0.0f}},
    };
    // The cast direction has length 2, yet travel is expected in world units: 3.4 to the layer 3
    // wall, not 1.7.
    for (const Case& c : cases) {
        const std::optional<RayHit> hit =
            world.SphereCast(c.origin, 0.5f, {2.0f, 0.0f, 0.0f}, c.maxDistance, c.mask, c.triggers);
        if (!c.first) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->hit.collider, *c.first) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 0.04f) << c.what;
        // At the edge the normal runs from the contact to the sphere's centre: (-0.218, -0.45) /
        // 0.5 gives (-0.436, -0.9).
        EXPECT_LT(glm::distance(hit->normal, c.normal), 0.1f) << c.what;
    }
    const std::optional<RayHit> body1 =
        world.SphereCast({0.0f, 0.0f, 5.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(body1.has_value());
    EXPECT_EQ(body1->hit.body, body);
    // Starting in the wall on layer 3: moving on into it hits at once, moving away does not.
    const glm::vec3 inWall(3.8f, 0.0f, 0.0f);
    // The wall spans x = 3.9 to 4.1 and the sphere 3.3 to 4.3, so they overlap from the start,
    // with the centre still in front of the wall. The hit then has a distance of exactly zero.
    const std::optional<RayHit> into = world.SphereCast(inWall, 0.5f, {1.0f, 0.0f, 0.0f}, 1.0f);
    ASSERT_TRUE(into.has_value());
    EXPECT_EQ(into->hit.collider, onLayer3);
    EXPECT_EQ(into->distance, 0.0f);
    // The mask leaves only the wall that the sphere already overlaps, so a miss here means the
    // starting overlap itself was passed over.
    EXPECT_FALSE(world.SphereCast(inWall, 0.5f, {-1.0f, 0.0f, 0.0f}, 1.0f, LayerBit(3)));
}

}  // namespace
}  // namespace engine
