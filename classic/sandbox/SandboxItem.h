#pragma once
// SandboxItem: one classic sandbox unit (paper figure, enemy, ally, construction), pooled. The
// same unit serves as a free-roam planet bot (planetMgr) and a Run monster (runMonsters). It
// walks on its navigation agent toward its target, attacks by contact (each physics step) or by
// shooting pooled bullets, burns, takes the syringe effects and dies. SandboxMgr places and
// lists it; bullets, fire and the beam hurt it.
//
// Contracts:
//  - Init(fight) resets it for a new life: health, state IDLE, scale back to scaleBase, fire off;
//    a movable unit is never invincible.
//  - Hurt changes nothing on an invincible unit.
//  - Burning costs 1 health every kFlameTick seconds.
//  - SyringeBuff by DataMgr::SyringeType: 0 shrink -0.1, 1 grow +0.2, both kept within
//    kScaleMin..kScaleMax and rounded to one decimal (ties to even); 4 shield (movable only);
//    5 kill (-9999); 2 and 3 nothing; junk types are refused with a log. Refusals toast.
//  - The contact attack lands, with CanAttack, on whatever lies within kMeleeReach of the unit's
//    capsule each physics step (or touches it in a reported contact): an ally hits "Enemy", a
//    hostile unit "Player" and "Allies"; then CanAttack waits `interval` again.
//  - Death runs once; the unit is recycled kRecycleDelay later with an animator, else at once,
//    and leaves its planet, its Run group or the sandbox lists.

#include <cstddef>
#include <glm/vec3.hpp>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class AnimatorComponent;
class AudioPlayerComponent;
class NavAgent;
}  // namespace engine

namespace Classic {

class UnitGroup;

class SandboxItem final : public engine::ComponentOf<SandboxItem> {
public:
    static constexpr float kScaleMin = 0.2f;
    static constexpr float kScaleMax = 2.5f;
    static constexpr double kFlameTick = 0.1;
    static constexpr double kRecycleDelay = 2.0;
    static constexpr float kPlayerHeightLimit = 2.0f;
    static constexpr float kRunSpeedRate = 0.6f;
    static constexpr float kBulletSpeed = 50.0f;
    static constexpr float kBulletRange = 200.0f;
    static constexpr float kKillDamage = 9999.0f;
    /// How far past its capsule a unit's contact attack reaches.
    static constexpr float kMeleeReach = 0.5f;
    static constexpr std::size_t kReachCapacity = 16;
    static constexpr const char* kNoEffectToast = "药水效果对该单位无效";
    static constexpr const char* kInvincibleToast = "该单位处于无敌状态";

    bool invincible = true;
    bool movable = false;
    bool flammable = false;
    bool scalable = false;
    bool fighting = false;
    bool singleAni = false;

    ITEM_TYPE type = ITEM_TYPE::CONSTRUCTION;
    ATTACK_TYPE attack = ATTACK_TYPE::NONE;
    ITEM_STATE state = ITEM_STATE::NONE;
    float health = 100.0f;
    float damage = 10.0f;
    double interval = 1.0;
    float currHealth = 100.0f;

    engine::Ref<UnitGroup> planetMgr;
    engine::Ref<UnitGroup> runMonsters;
    engine::ObjectRef fireEffect;
    engine::ObjectRef bullet;
    engine::ObjectRef ShootPoint;
    engine::Ref<engine::AnimatorComponent> animatorCom;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<engine::NavAgent> agentCom;
    float agentSpeed = 3.5f;
    engine::ObjectRef attacker;
    engine::ObjectRef target;

    ITEM_STATE currentState = ITEM_STATE::NONE;
    bool CanAttack = false;
    bool Inited = false;
    bool Dead = false;
    bool flaming = false;
    double flamTime = 0.0;
    double flamInterval = kFlameTick;
    double time = 0.0;
    glm::vec3 scaleBase{1.0f};
    float scaleRate = 1.0f;

    glm::vec3 CenterPos{0.0f};
    glm::vec3 OffsetPos{0.0f};

    void Init(bool fight);
    /// `item` (may be empty) hurt this unit by `damage`.
    void Hurt(engine::ObjectRef item, float damage);
    void Flaming();
    void SyringeBuff();
    void FindTarget();
    void RemoveTarget();
    void Death();
    void Recycle();

    bool Hostile() const { return type == ITEM_TYPE::PAPER || type == ITEM_TYPE::ENEMIES; }
    bool Friendly() const { return type == ITEM_TYPE::ALLIES; }

    /// The next scale rate after a shrink (-0.1) or grow (+0.2) step from `rate`: kept within
    /// kScaleMin..kScaleMax and rounded to one decimal, ties to even.
    static float StepScaleRate(float rate, float step);

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactEnter(const engine::Contact& contact) override;

private:
    void SetState(ITEM_STATE next);
    void AttackStep();
    void ContactAttack(engine::GameObject& other);
    void Shoot();
    void AttackTrigger();
    void Trigger(const char* name);

    double recycleAt_ = -1.0;
    engine::Ticker flameTicker_;
};

}  // namespace Classic
