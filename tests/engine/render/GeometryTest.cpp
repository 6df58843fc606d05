// Handles, camera projections, particle bursts and box meshes (CPU only).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/BoxMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Handle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderFrame.h"

namespace engine {
namespace {

// A handle is a slot index with a generation. Reusing a slot changes the generation, which is how
// an old handle is told from the new one that shares its index.
TEST(HandlePool, ReleasedHandlesGoStaleAndRecycledSlotsGetNewGenerations) {
    HandlePool<int, MeshTag> pool;
    const MeshHandle a = pool.Add(1);
    const MeshHandle b = pool.Add(2);
    EXPECT_EQ(*pool.Get(a), 1);
    // A default handle and an index past the end are both answered with null, not with an
    // out-of-range read.
    EXPECT_EQ(pool.Get(MeshHandle{}), nullptr);
    EXPECT_EQ(pool.Get(MeshHandle{99, 1}), nullptr);
    // Remove hands the stored value back, so the owner can still dispose of what it held.
    EXPECT_EQ(pool.Remove(a), 1);
    EXPECT_EQ(pool.Get(a), nullptr);
    EXPECT_EQ(pool.Remove(a), std::nullopt);  // twice is harmless
    const MeshHandle c = pool.Add(3);
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c, a);
    // The point of the generation: the slot now holds 3, yet the old handle must not reach it.
    EXPECT_EQ(pool.Get(a), nullptr);
    EXPECT_EQ(*pool.Get(c), 3);
    EXPECT_EQ(*pool.Get(b), 2);
    EXPECT_EQ(pool.LiveCount(), 2u);
}

TEST(Camera, ProjectsAndUnprojectsConsistently) {
    Camera cam;
    // The eye is off every axis, so a swapped or mirrored axis in either projection shows up in
    // the results.
    cam.LookAt({3, 4, -10}, {0, 1, 0});
    cam.fieldOfView = 55;
    const glm::vec2 viewport(640, 360);
    // The look-at target is the screen centre, at its distance.
    const glm::vec3 centre = cam.WorldToScreen({0, 1, 0}, viewport);
    EXPECT_NEAR(centre.x, 320, 0.01f);
    EXPECT_NEAR(centre.y, 180, 0.01f);
    EXPECT_NEAR(centre.z, glm::distance(glm::vec3(3, 4, -10), glm::vec3(0, 1, 0)), 1e-3f);
    // A ray through a point's screen position passes through the point.
    for (const glm::vec3 p : {glm::vec3(2, 0, 3), glm::vec3(-4, 5, 1), glm::vec3(0.5f, -2, 8)}) {
        const glm::vec3 s = cam.WorldToScreen(p, viewport);
        const Ray ray = cam.ScreenPointToRay({s.x, s.y}, viewport);
        // Checked first because the next step needs a unit direction: the dot product is then the
        // length along the ray, and what is left after removing it is the distance from the point
        // to the ray.
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toPoint = p - ray.origin;
        const float off = glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction));
        EXPECT_LT(off, 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
    // A point behind the camera gets a negative depth. This is how a caller can tell it apart,
    // since its x and y may look valid.
    EXPECT_LT(cam.WorldToScreen(cam.position - cam.Forward(), viewport).z, 0.0f);
}

TEST(Camera, RightIsRightAndUpIsUpOnScreen) {
    // Default camera at the origin looking along +Z: +X is to the right, +Y to the top.
    Camera cam;
    const glm::vec2 viewport(200, 100);
    // The centre of this viewport is (100, 50). Screen y grows downward, so a point above the axis
    // has y below 50.
    EXPECT_GT(cam.WorldToScreen({1, 0, 5}, viewport).x, 100);
    EXPECT_LT(cam.WorldToScreen({0, 1, 5}, viewport).y, 50);
    // Pixel (0, 0) is the top left corner, so its ray leans to -X and +Y while still going
    // forward.
    const Ray corner = cam.ScreenPointToRay({0, 0}, viewport);
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_GT(corner.direction.y, 0);
    EXPECT_GT(corner.direction.z, 0);
    // A rotated camera keeps the rule: turned 90 degrees about +Y it looks along +X.
    cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(cam.Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cam.WorldToScreen({5, 0, 0}, viewport).x, 100, 0.01f);
    // The turn that takes +Z to +X takes +X to -Z, so the right-hand side of the view is now -Z.
    EXPECT_GT(cam.WorldToScreen({5, 0, -1}, viewport).x, 100);
}

// Bursts that differ only in their seed. The spread of lifetimes, 0.4 to 0.8 s, is what the fading
// test times its steps by, and the origin height of 2 is what it measures the fall from.
ParticleBurstDesc Burst(std::uint32_t seed) {
    ParticleBurstDesc d;
    d.count = 32;
    d.origin = {1, 2, 3};
    d.seed = seed;
    d.lifetimeMin = 0.4f;
    d.lifetimeMax = 0.8f;
    return d;
}

TEST(ParticleBurst, SameSeedAndStepsGiveTheSameParticles) {
    ParticleBurst a(Burst(5)), b(Burst(5)), c(Burst(6));
    for (int i = 0; i < 10; ++i) {
        a.Step(1.0f / 60);
        b.Step(1.0f / 60);
        c.Step(1.0f / 60);
    }
    EXPECT_EQ(a.Particles(), b.Particles());
    EXPECT_NE(a.Particles(), c.Particles());
}

TEST(ParticleBurst, FallsUnderGravityFadesAndDiesAfterItsLifetime) {
    ParticleBurstDesc d = Burst(9);
    // Without launch speed gravity alone moves the particles, so each one must end up below its
    // origin.
    d.speedMin = d.speedMax = 0.0f;
    ParticleBurst burst(d);
    ASSERT_EQ(burst.Particles().size(), 32u);
    // 0.2 s is less than the shortest lifetime of 0.4 s, so all 32 are still there to be checked.
    burst.Step(0.2f);
    for (const Particle& p : burst.Particles())
        EXPECT_LT(p.position.y, 2.0f);
    RenderFrame frame;
    burst.AppendTo(frame);
    ASSERT_EQ(frame.particles.size(), 32u);
    EXPECT_LT(frame.particles[0].color.a, d.colorStart.a);
    EXPECT_LT(frame.particles[0].size, d.sizeStart);
    burst.Step(0.3f);  // 0.5 s: those that drew less than 0.5 are gone
    EXPECT_LT(burst.Particles().size(), 32u);
    EXPECT_TRUE(burst.Alive());
    // 0.81 s in all, just past the longest lifetime of 0.8 s.
    burst.Step(0.31f);
    EXPECT_FALSE(burst.Alive());
}

TEST(ParticleBurst, ConeLimitsDirections) {
    ParticleBurstDesc d = Burst(3);
    d.direction = {0, 0, 1};
    // The angle is measured from the axis to the edge of the cone, not across it. The check allows
    // 10.5 degrees to leave room for rounding.
    d.spreadDegrees = 10;
    // Gravity and drag are off so that the velocity after a step still has the direction it was
    // launched with.
    d.gravity = {0, 0, 0};
    d.drag = 0;
    ParticleBurst burst(d);
    burst.Step(0.1f);
    for (const Particle& p : burst.Particles()) {
        const glm::vec3 dir = glm::normalize(p.velocity);
        EXPECT_GT(dir.z, std::cos(glm::radians(10.5f)));
    }
}

TEST(BoxMesh, FacesWindOutwardAndIndicesWidenWhenNeeded) {
    // Each box is its lowest corner, its highest corner and a colour.
    const Box boxes[] = {{{0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1}},
                         {{-2, -1, 0}, {-1, 0, 1}, {0, 1, 0, 1}}};
    const MeshData mesh = MakeBoxMesh(boxes, 42);
    EXPECT_EQ(mesh.id, 42u);
    // Each face has its own four vertices so that it can have its own normal: 24 vertices and 36
    // indices a box, for two boxes.
    EXPECT_EQ(mesh.VertexCount(), 48u);
    EXPECT_EQ(mesh.IndexCount(), 72u);
    EXPECT_EQ(mesh.indexFormat, IndexFormat::UInt16);
    // Together the boxes reach from (-2, -1, 0) to (1, 2, 3), which gives this centre and a size
    // of 3 on each axis.
    EXPECT_EQ(mesh.bounds.center, glm::vec3(-0.5f, 0.5f, 1.5f));
    EXPECT_EQ(mesh.bounds.size, glm::vec3(3, 3, 3));
    for (std::size_t t = 0; t < mesh.IndexCount(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.Index(t)], b = mesh.positions[mesh.Index(t + 1)],
                        c = mesh.positions[mesh.Index(t + 2)];
        // The normal worked out from the vertex order must agree with the stored one. If the order
        // were reversed the dot product would be -1, and back-face culling would remove the wrong
        // side.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(n, mesh.normals[mesh.Index(t)]), 0.999f) << "triangle " << t / 3;
    }
    // 2731 boxes need 65544 vertices, more than the 65536 a 16-bit index can address. One box
    // fewer needs 65520 and still fits.
    std::vector<Box> many(2731);
    EXPECT_EQ(MakeBoxMesh(many, 1).indexFormat, IndexFormat::UInt32);
    EXPECT_EQ(MakeBoxMesh(std::span(many).first(2730), 1).indexFormat, IndexFormat::UInt16);
}

}  // namespace
}  // namespace engine
