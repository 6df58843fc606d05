#pragma once
// A charge that goes off explosionDelay game seconds after it starts: every destructible voxel
// object with a collider within explosionRadius is cut once at the charge's position, then the
// charge's object is destroyed. Placed or thrown by SphereHit in the demo.

#include "engine/core/Component.h"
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

    void OnStart() override;

    /// The blast itself (the routine calls it after the delay): cuts, then destroys the object.
    void Explode();

private:
    engine::Routine Countdown();
};

}  // namespace Frangor
