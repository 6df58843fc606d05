/*
 * Keeps a list of independent bursts that Play() adds to, OnFrame() steps and prunes, and
 * AppendTo() draws.
 */
#include "engine/render/BurstView.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void BurstView::Play() {
    // A copy, so desc keeps its own seed and the new burst's origin stays where the object was.
    ParticleBurstDesc d = desc;
    d.origin = Object().Position();
    d.direction = Object().Up();
    // Stop() does not reset played_, so replays still get new seeds.
    d.seed = desc.seed + played_++;
    bursts_.emplace_back(d);
}

std::size_t BurstView::LiveParticles() const {
    std::size_t n = 0;
    for (const ParticleBurst& burst : bursts_)
        n += burst.Particles().size();
    return n;
}

void BurstView::OnStart() {
    if (playOnStart) Play();
}

void BurstView::OnFrame() {
    const float dt = OwnerEngine().Time().DeltaTime();
    for (ParticleBurst& burst : bursts_)
        burst.Step(dt);
    std::erase_if(bursts_, [](const ParticleBurst& burst) { return !burst.Alive(); });
}

void BurstView::AppendTo(RenderFrame& frame, RenderService&) {
    for (const ParticleBurst& burst : bursts_)
        burst.AppendTo(frame);
}

}  // namespace engine
