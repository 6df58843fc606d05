#pragma once
// A particle effect on an object (hits, sparks, muzzle flashes, explosions): Play() starts a
// burst at the object's world position, along its up axis; bursts overlap when played again
// before the last one died. Stepped with the game frame time, so it pauses with the game clock
// and is the same on every run. Nothing is simulated while the component is inactive.

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SceneView.h"

namespace engine {

class BurstView final : public ComponentOf<BurstView, SceneView> {
public:
    /// Shape of every burst; origin and direction are taken from the object at Play().
    ParticleBurstDesc desc{};
    bool playOnStart = false;

    /// Starts a new burst (each with its own seed: desc.seed + the number of bursts played).
    void Play();
    /// Removes every live particle.
    void Stop() { bursts_.clear(); }
    bool IsPlaying() const { return !bursts_.empty(); }
    /// Start colour of the bursts played from now on.
    void SetStartColor(const Color& color) { desc.colorStart = color; }
    std::size_t LiveParticles() const;

    void OnStart() override;
    void OnFrame() override;
    void AppendTo(RenderFrame& frame, RenderService& service) override;

private:
    std::vector<ParticleBurst> bursts_;
    std::uint32_t played_ = 0;
};

}  // namespace engine
