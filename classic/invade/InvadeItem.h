#pragma once
// InvadeItem: one unit of the Invade battle, of either side. Its object carries the unit's tag
// ("Allies" or "Enemy"), sits on the layer "InvadeItem" and holds the animator (triggers "Idle",
// "Move", "Attack", "Dead"), a navigation agent and obstacle (never both on), a collider, a
// kinematic body and an optional audio player. InvadeMgr takes units from the pool and calls
// Init; every physics step of a running match the unit finds the first unit of the other side
// within 150 units, walks to it and fights it: a melee hit after half its interval of real time,
// or a bullet (speed 50, range 200) whose hit calls Hurt with this unit as the attacker. A dead
// unit is recycled 2 s later and tells InvadeMgr it is gone.
//
// Init does not reset health: a unit has whatever health its template holds.

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "classic/invade/InvadeTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class BarView;
}

namespace Classic {

class InvadeItem final : public engine::ComponentOf<InvadeItem> {
public:
    static constexpr float kSearchRadius = 150.0f;
    static constexpr float kKnockRadius = 20.0f;
    static constexpr float kKnockForce = 400.0f;
    static constexpr float kBulletSpeed = 50.0f;
    static constexpr float kBulletRange = 200.0f;
    static constexpr double kRecycleDelay = 2.0;

    // --- template data ---------------------------------------------------------------------
    INVADE_TYPE type_Item = INVADE_TYPE::HUMAN;
    ATTACK_TYPE type_Atk = ATTACK_TYPE::MELEE;
    int index = 0;
    int price = 15;
    float damage = 10.0f;
    float health = 100.0f;
    float health_Max = 100.0f;
    float attack_Range = 2.0f;
    float attack_Interval = 1.0f;
    bool explosion = false;
    /// The overhead bar (a BarView on the unit's object).
    engine::Ref<engine::BarView> img_Health;
    /// The knock-back effect, shown for 0.5 s.
    engine::ObjectRef obj_Explosion;
    /// Template of a ranged unit's bullet and its muzzle.
    engine::ObjectRef obj_Bullet;
    engine::ObjectRef point_Shoot;

    // --- runtime ------------------------------------------------------------------------------
    ITEM_STATE stated = ITEM_STATE::NONE;
    ITEM_STATE state = ITEM_STATE::NONE;
    bool dead = false;
    bool inited = false;
    bool hitting = false;
    float timer = 0.0f;
    engine::Ref<InvadeItem> target;
    engine::TimerHandle action_Result;
    /// Melee hits started and bullets fired, for tests and the report.
    int attacks = 0;
    /// The last search found nothing (its log line is written once per such stretch).
    bool searchFailed = false;
    bool pendingAgent = false;
    std::optional<glm::vec3> pendingDestination;

    void Init();
    void Hurt(float amount, InvadeItem* att);
    /// Being thrown: a push of `force` from `pos`; 0.6 s later the unit walks again.
    void GetExplosionForce(glm::vec3 pos, float force);
    void SetVolume();
    /// Dead and lain 2 s (or at once): leaves the match and goes back to the pool.
    void Recycle(bool afterDeathDelay = true);
    /// Taken off the field by the player's delete: back to the pool, no result.
    void Park();
    /// Walking: obstacle off, agent on (walking toward `destination` when given); standing:
    /// agent off, obstacle on. The agent's switch-on and destination wait in the manager's
    /// queue until the start of the next physics step (at once without a manager).
    void Walk(bool walking, std::optional<glm::vec3> destination = {});
    /// The queued agent switch-on and destination, if still wanted.
    void ApplyAgent();
    /// Alive, set up and in play.
    bool InPlay() const { return inited && !dead; }
    /// The side of the player's units (HUMAN when no manager).
    static INVADE_TYPE PlayerSide();

    /// Takes the attack clips' events: the hit and the shot keep the rules' own timing.
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void FindTarget();
    void ApplyState(float dt);
    void Attack();
    void MeleeHit();
    void SetExplosionForce();
    void Die();
    void Face(glm::vec3 at);
    void SetAgent(bool on);
    void SetObstacle(bool on);
    void Trigger(const char* name);
    bool TargetDead() const;
};

}  // namespace Classic
