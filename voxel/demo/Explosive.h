#pragma once
// A charge that goes off explosionDelay game seconds after it starts: every destructible voxel
// object with a collider within explosionRadius is cut once at the charge's position, then the
// charge's object is destroyed. The blast is seen and heard: a copy of `blastEffect` (the flash
// and the smoke) at the charge's position, the explosion sound (at most one per half second,
// through the shell's sound service) and a shake of every CameraOrbit within shakeRange. Placed
// or thrown by SphereHit in the demo.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Frangor {

class Explosive final : public engine::ComponentOf<Explosive> {
public:
    /// Game seconds from start to the blast.
    float explosionDelay = 0.0f;
    /// World radius of the overlap that finds the voxel objects.
    float explosionRadius = 10.0f;
    /// Size of the cut in cells: sphere radius, or cube half edge when destructionType != 0.
    float explosionForce = 20.0f;
    int destructionType = 0;
    /// Copied at the blast and destroyed blastSeconds later; none when unset.
    engine::ObjectRef blastEffect;
    float blastSeconds = 3.0f;
    /// Camera shake: strength in world units at the blast, fading over shakeSeconds; cameras
    /// further than shakeRange from the blast do not shake.
    float shakeAmplitude = 0.35f;
    float shakeSeconds = 0.6f;
    float shakeRange = 80.0f;

    void OnStart() override;

    /// The blast itself (the routine calls it after the delay): cuts, then destroys the object.
    void Explode();

private:
    engine::Routine Countdown();
    void ShowBlast(glm::vec3 centre);
};

}  // namespace Frangor
