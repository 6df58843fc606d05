#pragma once
// ThrowHammer: the hammer the player throws. It flies along the view (a little upward) at
// `speed`, tumbling forward, hurts what it touches by `damage` and cuts voxel objects on every
// contact (the bullet's cut rule), and bounces on until its life is up.

#include "city/Throw.h"

namespace Tarnok {

class ThrowHammer final : public ThrowOf<ThrowHammer> {
public:
    float speed = 30.0f;
    float damage = 20.0f;
    float spin = 5.0f;

    void Init() override;
    void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace Tarnok
