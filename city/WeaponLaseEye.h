#pragma once
// WeaponLaseEye: a laser eye of the boss. While shown it casts its beam every frame from itself
// toward the player's trailing point (so a running player outpaces it), draws the beam to what
// it meets, and fires by itself every atkTimer: a hit on the player ("Player" tag) loses
// atkDamage; any other hit hurts every health within 2 of the point and cuts a sphere of 2
// cells out of every voxel object there.

#include <optional>

#include "city/GlobalTool.h"
#include "city/NewWeapon.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/LineView.h"

namespace Tarnok {

class FollowTailItem;

class WeaponLaseEye final : public NewWeaponOf<WeaponLaseEye> {
public:
    engine::Ref<engine::LineView> line;
    engine::ObjectRef hitObj;
    engine::Ref<FollowTailItem> railItem;
    engine::LayerMask layerMask = 6081;
    engine::LayerMask layerMask_Damage = 70720;
    std::optional<engine::RayHit> hit;

    void OnCreated() override;
    void Show() override;
    void Hide() override;
    void Attack() override;
    void OnFrame() override;

private:
    BlastScratch scratch_;
};

}  // namespace Tarnok
