#pragma once
// WeaponTNT: the TNT prop. In hand it shows a placement marker one unit short of where the view
// meets the ground (at height 0.3), or hides it below the ground; an attack places a pooled
// TNT block (Block_TNT) at the marker when the last ray was on the ground and farther than 2
// from the player ("距离太近无法放置" otherwise; "该位置无法放置" off the ground) and shows the
// detonator (UPDATE_TNTEXPLOSION true).

#include <glm/vec3.hpp>

#include "city/NewWeapon.h"
#include "engine/physics/PhysicsTypes.h"

namespace Tarnok {

class WeaponTNT final : public NewWeaponOf<WeaponTNT> {
public:
    float placeRange = 50.0f;
    engine::ObjectRef marker;
    engine::ObjectRef prefab;
    engine::ObjectRef camera;
    float currentDis = 0.0f;
    glm::vec3 currentPos{0.0f, -10.0f, 0.0f};
    glm::vec3 defaultPos{0.0f, -10.0f, 0.0f};
    glm::vec3 placeOffset{0.3f, 0.3f, 0.3f};
    engine::LayerMask layerMask_Place = 71168;
    /// The last ray met a "ground" collider, at this point.
    bool onGround = false;
    glm::vec3 placeHit{0.0f};

    void Show() override;
    void Hide() override;
    void Attack() override;
    void OnFrame() override;

private:
    void PlaceMarker(glm::vec3 at);
};

}  // namespace Tarnok
