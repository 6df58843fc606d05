#pragma once
// A burst of billboard particles simulated on the CPU: hits, sparks, dust, explosions. The owner
// steps it with the frame's time and appends its quads to a RenderFrame. The same seed and the
// same sequence of steps give the same particles on every machine (own generator, no clock).

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct RenderFrame;

struct ParticleBurstDesc {
    int count = 24;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 1, 0};  ///< cone axis
    float spreadDegrees = 180.0f;  ///< half angle of the cone; 180 is every direction
    float speedMin = 2.0f, speedMax = 5.0f;
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;  ///< seconds
    float sizeStart = 0.3f, sizeEnd = 0.05f;       ///< world units
    Color colorStart{1.0f, 0.8f, 0.3f, 1.0f};
    Color colorEnd{0.6f, 0.1f, 0.0f, 0.0f};
    glm::vec3 gravity{0, -9.81f, 0};
    float drag = 0.5f;  ///< fraction of velocity lost per second
    bool glow = false;  ///< drawn adding light (ParticleItem::glow): flashes, sparks
    std::uint32_t seed = 1;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    bool operator==(const Particle&) const = default;
};

class ParticleBurst {
public:
    explicit ParticleBurst(const ParticleBurstDesc& desc);

    /// Advances every live particle by dt seconds; particles past their lifetime are removed.
    void Step(float dt);
    bool Alive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Adds one camera-facing quad per live particle, size and colour blended by age.
    void AppendTo(RenderFrame& frame) const;

private:
    ParticleBurstDesc desc_;
    std::vector<Particle> particles_;
};

}  // namespace engine
