#pragma once
// WeaponPortal: the portal gun. An attack shoots along the view at the ground (layer 9 only)
// and places portal 0 and portal 1 in turn through NewSandboxMgr, refusing with
//  "传送门只能在地面放置" when nothing was hit, "距离太近无法放置" within 5 (horizontally) of
//  the player, and "传送门的距离太近了" within 5 of the other portal (of the player while there
// is none). Only a placed portal moves placeIndex on.

#include <glm/vec3.hpp>

#include "city/NewWeapon.h"
#include "engine/physics/PhysicsTypes.h"

namespace Tarnok {

class WeaponPortal final : public NewWeaponOf<WeaponPortal> {
public:
    int placeIndex = 0;
    float placeRange = 50.0f;
    engine::ObjectRef camera;
    glm::vec3 placeOffset{0.25f, 0.25f, 0.25f};
    engine::LayerMask layerMask = 512;

    void Attack() override;
};

}  // namespace Tarnok
