#pragma once
// A looping source of billboard particles simulated on the CPU: gas, flames, sprays, exhaust,
// auras, sparks, burning ground, dust behind a wheel. It spawns `rate` particles per second while
// started; Stop() ends the spawning and lets the live particles finish their lives. The owner
// (EmitterView, or any code that wants one) steps it with the frame's time and the emitter's
// pose and appends its quads to a RenderFrame, which draws them like the one-shot bursts.
//
// Particles live in a pool of `maxParticles` reserved when the emitter is made: once made, no
// step allocates, and spawns beyond the pool are dropped (counted in Dropped()). The seed and the
// sequence of steps fix every particle: the same calls give the same particles on every machine.
//
// Space: World particles are placed at the pose they were spawned from and then move on their
// own, so a moving emitter leaves a trail (spawns within a step are spread along the move).
// Local particles live in the emitter's axes and move with it (an aura on a walking figure); their
// gravity and velocities are in those axes too.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random.h"

namespace engine {

struct RenderFrame;

enum class EmitterSpace : std::uint8_t { World, Local };

/// Where particles are born, in the emitter's axes (the disc and the ring lie in its XZ plane).
enum class EmitterShape : std::uint8_t {
    Point,
    Sphere,  ///< inside a ball of radius shapeSize.x
    Box,     ///< inside a box of half extents shapeSize
    Disc,    ///< on a disc of radius shapeSize.x
    Ring,    ///< on a circle of radius shapeSize.x
};

/// A colour at a point of a particle's life (0 born, 1 dead); between keys the colour is mixed.
struct ColorKey {
    float t = 0.0f;
    Color color{1, 1, 1, 1};
};

/// A size (edge of the quad, world units) at a point of a particle's life.
struct SizeKey {
    float t = 0.0f;
    float size = 0.2f;
};

struct EmitterDesc {
    float rate = 20.0f;  ///< particles per second while started
    int maxParticles = 256;
    EmitterSpace space = EmitterSpace::World;

    EmitterShape shape = EmitterShape::Point;
    glm::vec3 shapeSize{0.0f};
    glm::vec3 direction{0, 1, 0};  ///< cone axis, in the emitter's axes
    float spreadDegrees = 15.0f;   ///< half angle of the cone; 180 is every direction

    float speedMin = 1.0f, speedMax = 2.0f;
    float lifetimeMin = 1.0f, lifetimeMax = 1.5f;  ///< seconds
    glm::vec3 gravity{0.0f};                       ///< acceleration, world units per second²
    float drag = 0.0f;                             ///< fraction of velocity lost per second
    float swirlDegrees = 0.0f;  ///< turn of every particle round the emitter's up axis, per second

    /// Colour and size over life: keys in rising t; a single key holds for the whole life. Empty
    /// colour keys read as white, empty size keys as 0.2.
    std::vector<ColorKey> colors{{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    std::vector<SizeKey> sizes{{0.0f, 0.2f}};
    float sizeJitter = 0.0f;  ///< 0..1: each particle's size scaled by 1 - jitter * random
    float flicker = 0.0f;     ///< 0..1: alpha and size dip by up to this much, new every step
    bool glow = false;        ///< drawn adding light (ParticleItem::glow): fire, sparks, auras

    std::uint32_t seed = 1;
};

struct EmitterParticle {
    glm::vec3 position{0.0f};  ///< world, or the emitter's axes for Local
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float scale = 1.0f;    ///< the size jitter drawn at birth
    float shimmer = 1.0f;  ///< this step's flicker factor, 1 - flicker .. 1
    bool operator==(const EmitterParticle&) const = default;
};

/// Where the emitter is: its world position and rotation.
struct EmitterPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(EmitterDesc desc = {});

    /// Starts (or resumes) spawning. A started emitter spawns from its next Step.
    void Start();
    /// Ends the spawning; the live particles go on until their lifetimes end.
    void Stop();
    /// Removes every live particle (spawning is left as it is).
    void Clear();
    bool Emitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool Alive() const { return emitting_ || !particles_.empty(); }

    /// Advances every particle by dt seconds, removes the ones past their lifetime, then spawns
    /// this step's share of the rate along the move from the last pose to `pose`. Negative or
    /// non-finite dt steps nothing.
    void Step(float dt, const EmitterPose& pose);
    /// Steps `seconds` in steps of 1/30 s at a still pose: an effect that was already running
    /// when the scene opened.
    void Warm(float seconds, const EmitterPose& pose);

    /// Live particles, oldest first.
    std::span<const EmitterParticle> Particles() const { return particles_; }
    std::size_t LiveCount() const { return particles_.size(); }
    std::size_t Capacity() const { return particles_.capacity(); }
    /// Particles spawned and spawns dropped on a full pool, since construction.
    std::uint64_t Spawned() const { return spawned_; }
    std::uint64_t Dropped() const { return dropped_; }
    const EmitterDesc& Desc() const { return desc_; }

    /// A live particle's world position (Local particles through `pose`).
    glm::vec3 WorldPosition(const EmitterParticle& particle, const EmitterPose& pose) const;
    /// Colour and size of a live particle at its age, with its jitter and flicker.
    Color ColorOf(const EmitterParticle& particle) const;
    float SizeOf(const EmitterParticle& particle) const;
    /// Adds one camera-facing quad per live particle.
    void AppendTo(RenderFrame& frame, const EmitterPose& pose) const;

private:
    void Spawn(const EmitterPose& from, const EmitterPose& to, float dt);
    glm::vec3 ShapePoint();
    glm::vec3 ConeDirection();

    EmitterDesc desc_;
    Random random_;
    std::vector<EmitterParticle> particles_;
    glm::vec3 axis_{0, 1, 0}, tangent_{1, 0, 0}, bitangent_{0, 0, 1};
    float cosSpread_ = 1.0f;
    double spawnDebt_ = 0.0;
    EmitterPose lastPose_{};
    bool hasPose_ = false;
    bool emitting_ = false;
    std::uint64_t spawned_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace engine
