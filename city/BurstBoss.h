#pragma once
// BurstBoss: the boss of the Burst match, a figure of voxel parts. Its cores (centerBodys) are
// protected: a cut on them is refused with "请先摧毁其他部位" until every outer part
// (otherBodys: armour, limbs) has fallen. Each part carries an ActiveChecked, so a part that
// falls (its voxel object emptied or collapsed) reports its deactivation here. With the last
// core gone the boss sends BURST_BOSSDESTROY, adds 1000 to the destroy score and is destroyed;
// the spawner brings the next one.
//
// Its laser eyes (weapons) start hidden. A body tagged "Player" inside the boss's trigger zone
// sets canAttack; the attack clip's "AttackAnimationEvent"s toggle attackState in on/off pairs.
// Every physics step the eyes show (and fire by themselves) exactly while attackState, the match
// is Gaming and canAttack hold together.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ClipPlayerComponent;
}
namespace Frangor {
class DynamicVoxelObj;
}

namespace Tarnok {

class ActiveChecked;
class NewWeapon;

class BurstBoss final : public engine::ComponentOf<BurstBoss> {
public:
    /// Points the defeat adds to the destroy score.
    static constexpr int kDefeatScore = 1000;

    std::vector<engine::Ref<Frangor::DynamicVoxelObj>> centerBodys;
    std::vector<engine::Ref<Frangor::DynamicVoxelObj>> otherBodys;
    std::vector<engine::Ref<ActiveChecked>> centerCheckes;
    std::vector<engine::Ref<ActiveChecked>> otherCheckes;
    std::vector<engine::Ref<NewWeapon>> weapons;
    /// Not read by the rules; the eyes' own range decides.
    float attackRange = 200.0f;
    bool canAttack = false;
    bool attacking = false;
    bool attackState = false;
    /// The object whose animation events reach the boss (its AnimEventReceiver).
    engine::ObjectRef animationEvent;
    /// The looping clip that raises the attack events; played from the start.
    engine::Ref<engine::ClipPlayerComponent> attackClip;

    /// Set-up: flags off, the attack event, the parts' checks, the cores protected, eyes hidden.
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

    /// The attack clip's event: toggles attackState.
    void AttackAnimationEvent();
    /// An outer part fell: with none standing the cores become destructible.
    void OtherBodyCheckEvent();
    /// A core fell: with none standing the boss is defeated.
    void CenterBodyCheckEvent();

    /// The boss was defeated (it goes at the end of the frame).
    bool Defeated() const { return defeated_; }
    /// Parts still standing.
    int OuterStanding() const;
    int CoresStanding() const;
    /// Percent of the outer parts' starting cells still there (0 with none).
    int ArmourLeft() const;

private:
    bool defeated_ = false;
};

}  // namespace Tarnok
