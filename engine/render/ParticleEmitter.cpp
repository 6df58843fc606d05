/*
 * Runs a continuous particle source in which a step first moves, ages and removes the live
 * particles and only then spawns new ones, so newborns are not advanced twice. Spawning works off
 * a fractional debt built from rate and time, and spreads the births between the previous pose and
 * the current one. The description is corrected once at construction, and later code relies on its
 * ranges. Flicker and spawning draw from one shared generator, so adding, removing or reordering
 * draws changes the particles that follow.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/RenderFrame.h"

namespace engine {

namespace {

constexpr int kMaxPool = 1 << 16;
constexpr float kTwoPi = 6.2831853f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Piecewise linear through keys in rising t; before the first and after the last key the end
// values hold.
template <class Key, class Value, class Get, class Lerp>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get, Lerp lerp) {
    // With keys 0.2 at t 0 and 1.0 at t 0.5, t 0.25 lies halfway and gives 0.6. The search takes
    // the first key not below t, which is why keys must rise.
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            // Two keys at the same t make a hard step; the later value is taken instead of
            // dividing by zero.
            const float f = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

glm::vec3 RotateAboutY(const glm::vec3& v, float c, float s) {
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Brings a description into the ranges the emitter relies on. Only rate and maxParticles log a
// warning; the other values are adjusted silently.
EmitterDesc Checked(EmitterDesc d) {
    // The negated comparison also catches NaN, which fails every ordered comparison; isfinite
    // catches infinity.
    if (!(d.rate >= 0.0f) || !std::isfinite(d.rate)) {
        Log::Warning("ParticleEmitter: rate " + std::to_string(d.rate) + " read as 0");
        d.rate = 0.0f;
    }
    if (d.maxParticles < 0 || d.maxParticles > kMaxPool) {
        Log::Warning("ParticleEmitter: maxParticles " + std::to_string(d.maxParticles) +
                     " clamped to 0.." + std::to_string(kMaxPool));
        d.maxParticles = std::clamp(d.maxParticles, 0, kMaxPool);
    }
    d.lifetimeMin = std::max(d.lifetimeMin, 1e-3f);
    // Uses the minimum already raised above, so the range cannot be reversed: 2 to 1 becomes 2 to
    // 2.
    d.lifetimeMax = std::max(d.lifetimeMax, d.lifetimeMin);
    d.speedMax = std::max(d.speedMax, d.speedMin);
    d.sizeJitter = std::clamp(d.sizeJitter, 0.0f, 1.0f);
    d.flicker = std::clamp(d.flicker, 0.0f, 1.0f);
    d.spreadDegrees = std::clamp(d.spreadDegrees, 0.0f, 180.0f);
    return d;
}

}  // namespace

// desc_ is declared before random_, so the seed is read from the finished description. Swapping
// the two members would read it too early.
ParticleEmitter::ParticleEmitter(EmitterDesc desc)
    : desc_(Checked(std::move(desc))), random_(desc_.seed) {
    particles_.reserve(static_cast<std::size_t>(desc_.maxParticles));
    axis_ =
        glm::length(desc_.direction) > 1e-6f ? glm::normalize(desc_.direction) : glm::vec3(0, 1, 0);
    // A steep axis takes X as helper, because its cross product with Y would be almost zero.
    const glm::vec3 helper = std::abs(axis_.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    tangent_ = glm::normalize(glm::cross(helper, axis_));
    bitangent_ = glm::cross(axis_, tangent_);
    cosSpread_ = std::cos(glm::radians(desc_.spreadDegrees));
}

void ParticleEmitter::Start() {
    emitting_ = true;
}

void ParticleEmitter::Stop() {
    emitting_ = false;
    // Drops the unspent fraction of a particle, so a later Start begins counting from zero.
    spawnDebt_ = 0.0;
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Step(float dt, const EmitterPose& pose) {
    if (!(dt >= 0.0f) || !std::isfinite(dt)) return;
    // The first step has no earlier pose, so its births are placed at the current one rather than
    // along a line from the origin.
    if (!hasPose_) {
        lastPose_ = pose;
        hasPose_ = true;
    }
    const bool local = desc_.space == EmitterSpace::Local;
    // Floored at 0 so that a long step with high drag stops a particle instead of turning it back.
    const float keep = std::max(0.0f, 1.0f - desc_.drag * dt);
    const glm::vec3 gravity = desc_.gravity * dt;
    const float swirl = glm::radians(desc_.swirlDegrees) * dt;
    const float c = std::cos(swirl), s = std::sin(swirl);
    const glm::quat toLocal = glm::inverse(pose.rotation);
    for (EmitterParticle& p : particles_) {
        p.velocity = p.velocity * keep + gravity;
        p.position += p.velocity * dt;
        if (swirl != 0.0f) {
            // Round the emitter's up axis: in its own axes for Local, through its current
            // position for World.
            if (local) {
                p.position = RotateAboutY(p.position, c, s);
                p.velocity = RotateAboutY(p.velocity, c, s);
            } else {
                // Turns the offset into the emitter's axes, rotates it there and turns it back.
                // The velocity gets the same turn, so particles keep heading along their curved
                // path.
                const glm::vec3 rel = toLocal * (p.position - pose.position);
                p.position = pose.position + pose.rotation * RotateAboutY(rel, c, s);
                p.velocity = pose.rotation * RotateAboutY(toLocal * p.velocity, c, s);
            }
        }
        p.age += dt;
        p.shimmer = desc_.flicker > 0.0f ? 1.0f - desc_.flicker * random_.Value() : 1.0f;
    }
    std::erase_if(particles_, [](const EmitterParticle& p) { return p.age >= p.lifetime; });
    if (emitting_) Spawn(lastPose_, pose, dt);
    // Updated even while stopped, so a resumed emitter does not spread births along the way it
    // moved in between.
    lastPose_ = pose;
}

// Rounds up to whole steps, so 0.05 s takes 2, and stops at 1800 steps, which is 60 s. It does not
// start the emitter: without Start beforehand, nothing spawns.
void ParticleEmitter::Warm(float seconds, const EmitterPose& pose) {
    constexpr float kStep = 1.0f / 30.0f;
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kStep)), 0, 30 * 60);
    for (int i = 0; i < steps; ++i)
        Step(kStep, pose);
}

// Picks a birth offset in the emitter's axes. Shapes use different numbers of random draws, so
// changing the shape also shifts the later random values.
glm::vec3 ParticleEmitter::ShapePoint() {
    const float radius = desc_.shapeSize.x;
    switch (desc_.shape) {
        case EmitterShape::Point:
            return glm::vec3(0.0f);
        case EmitterShape::Sphere: {
            const float z = random_.Range(-1.0f, 1.0f);
            const float phi = random_.Range(0.0f, kTwoPi);
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius.
            const float d = radius * std::cbrt(random_.Value());
            return glm::vec3(r * std::cos(phi), z, r * std::sin(phi)) * d;
        }
        case EmitterShape::Box:
            // Braces fix the order of the draws as x, y, z; arguments of an ordinary call could be
            // evaluated in another order.
            return {random_.Range(-1.0f, 1.0f) * desc_.shapeSize.x,
                    random_.Range(-1.0f, 1.0f) * desc_.shapeSize.y,
                    random_.Range(-1.0f, 1.0f) * desc_.shapeSize.z};
        case EmitterShape::Disc: {
            // Area grows with the square of the radius, so a draw of 0.25 lands at half the radius
            // and the centre is not crowded.
            const float r = radius * std::sqrt(random_.Value());
            const float phi = random_.Range(0.0f, kTwoPi);
            return {r * std::cos(phi), 0.0f, r * std::sin(phi)};
        }
        case EmitterShape::Ring: {
            const float phi = random_.Range(0.0f, kTwoPi);
            return {radius * std::cos(phi), 0.0f, radius * std::sin(phi)};
        }
    }
    return glm::vec3(0.0f);
}

glm::vec3 ParticleEmitter::ConeDirection() {
    // Uniform over the spherical cap round the axis.
    const float cosTheta = random_.Range(cosSpread_, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.Range(0.0f, kTwoPi);
    return axis_ * cosTheta + (tangent_ * std::cos(phi) + bitangent_ * std::sin(phi)) * sinTheta;
}

void ParticleEmitter::Spawn(const EmitterPose& from, const EmitterPose& to, float dt) {
    // At rate 20 and dt 0.03 each step adds 0.6: the first spawns nothing, the second reaches 1.2,
    // spawns one and carries 0.2 over.
    spawnDebt_ += static_cast<double>(desc_.rate) * dt;
    const double whole = std::floor(spawnDebt_);
    spawnDebt_ -= whole;
    // The cap keeps the conversion to int in range for extreme rates or steps.
    const int count = static_cast<int>(std::min(whole, 1e6));
    const bool local = desc_.space == EmitterSpace::Local;
    // A copied emitter has a pool sized to its copied particles; the first spawn refills it.
    if (particles_.capacity() < static_cast<std::size_t>(desc_.maxParticles))
        particles_.reserve(static_cast<std::size_t>(desc_.maxParticles));
    for (int i = 0; i < count; ++i) {
        if (particles_.size() >= static_cast<std::size_t>(desc_.maxParticles)) {
            // Counts this birth and the rest of the step: with 10 due and the pool full at i = 4,
            // 6 are dropped.
            dropped_ += static_cast<std::uint64_t>(count - i);
            return;
        }
        // Births spread evenly over the step: the older ones were born nearer the last pose
        // and have lived a little already, so a fast emitter leaves a line, not clumps.
        const float born = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        EmitterParticle p;
        p.lifetime = random_.Range(desc_.lifetimeMin, desc_.lifetimeMax);
        // With two births in a step of 0.1, born is 0.25 and 0.75 and the ages are 0.075 and
        // 0.025, which keeps the pool ordered oldest first.
        p.age = dt * (1.0f - born);
        p.scale = 1.0f - desc_.sizeJitter * random_.Value();
        const glm::vec3 offset = ShapePoint();
        const glm::vec3 velocity = ConeDirection() * random_.Range(desc_.speedMin, desc_.speedMax);
        if (local) {
            p.position = offset;
            p.velocity = velocity;
        } else {
            const glm::quat rotation = glm::slerp(from.rotation, to.rotation, born);
            p.position = glm::mix(from.position, to.position, born) + rotation * offset;
            p.velocity = rotation * velocity;
        }
        // Moves the newborn in a straight line for the time it has already lived; gravity, drag
        // and swirl act from the next step.
        p.position += p.velocity * p.age;
        ++spawned_;
        // A particle whose life ended within its own birth step is counted as spawned but never
        // enters the pool.
        if (p.age < p.lifetime) particles_.push_back(p);
    }
}

glm::vec3 ParticleEmitter::WorldPosition(const EmitterParticle& particle,
                                         const EmitterPose& pose) const {
    if (desc_.space == EmitterSpace::Local)
        return pose.position + pose.rotation * particle.position;
    return particle.position;
}

Color ParticleEmitter::ColorOf(const EmitterParticle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    Color color = Sample(
        desc_.colors, t, Color{1, 1, 1, 1}, [](const ColorKey& k) { return k.color; }, Mix);
    // Alpha takes the full flicker, while the colour channels stay as the keys give them.
    color.a *= particle.shimmer;
    return color;
}

float ParticleEmitter::SizeOf(const EmitterParticle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    const float size = Sample(
        desc_.sizes, t, 0.2f, [](const SizeKey& k) { return k.size; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    // Size takes only half the flicker: a shimmer of 0.4 scales it by 0.7.
    return size * particle.scale * (0.5f + 0.5f * particle.shimmer);
}

// For Local particles, pass the pose the emitter has now; World particles ignore it.
void ParticleEmitter::AppendTo(RenderFrame& frame, const EmitterPose& pose) const {
    for (const EmitterParticle& p : particles_)
        frame.particles.push_back(
            ParticleItem{WorldPosition(p, pose), SizeOf(p), ColorOf(p), desc_.glow});
}

}  // namespace engine
