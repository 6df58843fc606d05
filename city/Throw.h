#pragma once
// Throw: the base of the bodies the player throws (the tumbling hammer) and of the thrown
// blast bodies. A pooled copy is Init-ed where it is taken from the pool; it gives itself back
// once (the `inited` guard), at the latest `life` seconds (game time) after Init.

#include "city/Weapons.h"
#include "engine/core/Component.h"
#include "engine/core/TimerQueue.h"
#include "voxel/jobs/DestructionData.h"

namespace Tarnok {

class Throw : public engine::Component {
public:
    Throws id = Throws::Hammer;
    float minCollisionRelative = 1.0f;
    float destructionRadius = 10.0f;
    bool useRelativeVelocity = false;
    bool useObjScale = false;
    Frangor::Destruction::DestructionType destructionType =
        Frangor::Destruction::DestructionType::Sphere;
    bool inited = false;
    float life = 5.0f;

    virtual void Init();
    virtual void Recycle();
    void OnDisabled() override;

protected:
    Throw() = default;
    Throw(const Throw&) = default;

private:
    engine::TimerHandle lifeTimer_;
};

template <class T>
using ThrowOf = engine::ComponentOf<T, Throw>;

}  // namespace Tarnok
