#pragma once
// A looping particle effect on an object (gas from a vent, a torch flame, a hose, exhaust, an
// aura round a figure, sparks, burning ground, dust behind a wheel): a ParticleEmitter at the
// object's world pose. It plays on start unless told otherwise; Stop() ends the spawning and the
// live particles finish. Stepped after the frame with the game frame time, so it sees where the
// object ended the frame, pauses with the game clock and is the same on every run. Nothing is
// simulated or drawn while the component is inactive; it resumes where it was.
//
//   auto* fire = torch->Add<engine::EmitterView>();
//   fire->SetDesc(engine::emitters::Flame());

#include <cstdint>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneView.h"

namespace engine {

class EmitterView final : public ComponentOf<EmitterView, SceneView> {
public:
    bool playOnStart = true;
    /// Seconds simulated at start (with playOnStart), so the effect opens already running.
    float warmSeconds = 0.0f;

    /// Replaces the effect; its live particles go. The new one is emitting if the old one was.
    void SetDesc(EmitterDesc desc);
    const EmitterDesc& Desc() const { return emitter_.Desc(); }

    void Play() { emitter_.Start(); }
    /// Ends the spawning; live particles finish their lives.
    void Stop() { emitter_.Stop(); }
    /// Removes every live particle at once.
    void Clear() { emitter_.Clear(); }
    bool IsEmitting() const { return emitter_.Emitting(); }
    bool IsAlive() const { return emitter_.Alive(); }
    std::size_t LiveParticles() const { return emitter_.LiveCount(); }
    const ParticleEmitter& Emitter() const { return emitter_; }
    EmitterPose Pose() const;

    void OnStart() override;
    void OnAfterFrame() override;
    void AppendTo(RenderFrame& frame, RenderService& service) override;

private:
    ParticleEmitter emitter_;
};

}  // namespace engine
