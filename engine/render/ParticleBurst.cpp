/*
 * Draws all random choices of a burst up front in the constructor, so stepping is plain
 * integration of velocity, position and age. Directions come from a cone built on an axis and two
 * vectors perpendicular to it. Appending reads the age as a fraction of the lifetime and blends
 * size and colour by it, changing nothing in the burst.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

namespace {

// xorshift32: tiny, and identical everywhere, unlike the standard distributions.
struct Random {
    std::uint32_t state;
    // Xorshift never leaves a state of zero, so seed 0 is swapped for a non-zero constant.
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next01() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
        // 16777216.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    float Range(float a, float b) { return a + (b - a) * Next01(); }
};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleBurst::ParticleBurst(const ParticleBurstDesc& desc) : desc_(desc) {
    Random random(desc.seed);
    glm::vec3 axis =
        glm::length(desc.direction) > 1e-6f ? glm::normalize(desc.direction) : glm::vec3(0, 1, 0);
    // Crossing with an axis nearly parallel to the helper would give a vector too short to
    // normalize, so a steep axis uses X instead.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 tangent = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 bitangent = glm::cross(axis, tangent);
    const float cosMax = std::cos(glm::radians(std::clamp(desc.spreadDegrees, 0.0f, 180.0f)));
    particles_.reserve(static_cast<std::size_t>(std::max(desc.count, 0)));
    for (int i = 0; i < desc.count; ++i) {
        // Uniform over the spherical cap around the axis.
        const float cosTheta = random.Range(cosMax, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Range(0.0f, 6.2831853f);
        const glm::vec3 dir =
            axis * cosTheta + (tangent * std::cos(phi) + bitangent * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = desc.origin;
        p.velocity = dir * random.Range(desc.speedMin, desc.speedMax);
        // The floor keeps the division by lifetime in AppendTo away from zero.
        p.lifetime = std::max(random.Range(desc.lifetimeMin, desc.lifetimeMax), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleBurst::Step(float dt) {
    // Drag 0.5 with dt 0.1 keeps 0.95 of the velocity. The floor at 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - desc_.drag * dt);
    for (Particle& p : particles_) {
        p.velocity = p.velocity * keep + desc_.gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::AppendTo(RenderFrame& frame) const {
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        frame.particles.push_back(
            ParticleItem{p.position, desc_.sizeStart + (desc_.sizeEnd - desc_.sizeStart) * t,
                         Mix(desc_.colorStart, desc_.colorEnd, t), desc_.glow});
    }
}

}  // namespace engine
