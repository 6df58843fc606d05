#pragma once
// StarItem: one enemy, boss or ally of the Star arena, a pooled object with a navigation agent,
// a collider, optionally an animator, a health bar, an intro camera and a footstep loop.
// StarMgr takes it from the pool and calls Init; from then on it finds a target (StarMgr's
// GetTarget), walks, shoots or hits on contact, and dies by itself; the player's bullets and
// the other items call Hurt. Every rule reads the match through StarMgr::Instance() and does
// nothing when there is none.
//
// Targets are the player or another item. The player counts as reachable only when the agent's
// path to it is complete; an unreachable player sends the item wandering to points 20..40 units
// away, drawn at most kMaxDraws times before the manager's fallback point is used (logged).
// Triggers fired on the animator: "Idle", "Move", "Shoot" (ranged), "Attack" (melee), "Death".

#include <string>
#include <vector>

#include "classic/ClassicTypes.h"
#include "classic/star/StarTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "glm/vec3.hpp"

namespace engine {
class AnimatorComponent;
class AudioPlayerComponent;
class BarView;
class NavAgent;
}  // namespace engine

namespace Classic {

class StarItem final : public engine::ComponentOf<StarItem> {
public:
    static constexpr int kMaxDraws = 32;
    static constexpr float kBulletSpeed = 200.0f;
    static constexpr float kBulletRange = 100.0f;
    static constexpr double kIntroSeconds = 6.0;
    static constexpr double kRecycleSeconds = 2.0;

    // --- template data ------------------------------------------------------------------------
    bool boss = false;
    ITEM_TYPE type = ITEM_TYPE::ENEMIES;
    ATTACK_TYPE attackType = ATTACK_TYPE::MELEE;
    /// The health bar; its object is shown and hidden with it.
    engine::Ref<engine::BarView> healthFill;
    /// The intro camera (a boss's): shown while its clip plays.
    engine::ObjectRef camera;
    float health = 200.0f;
    float damage = 20.0f;
    float attackInterval = 1.0f;
    engine::Ref<engine::AudioPlayerComponent> audioStep;
    /// Bullet template of a ranged item, and where bullets leave.
    engine::ObjectRef bullet;
    engine::ObjectRef muzzle;
    /// The node that turns to face (the figure); unset: the item's own object. The item's own
    /// object keeps its rotation, so its colliders stay upright and unturned.
    engine::ObjectRef body;
    /// The animator the triggers go to (a figure below the item); unset: the item's own.
    engine::Ref<engine::AnimatorComponent> figureAnimator;

    // --- life ---------------------------------------------------------------------------------
    ITEM_STATE state = ITEM_STATE::NONE;
    float currHealth = 0.0f;
    float maxHealth = 0.0f;
    /// What it goes for: the player's object or another item's.
    engine::ObjectRef target;
    bool targetIsPlayer = false;
    /// The wander point ("RoamTransform"), made on first use.
    engine::ObjectRef roamTarget;
    bool roaming = false;
    /// The last enemy or ally that hurt it.
    engine::ObjectRef attacker;
    bool inited = false;
    bool canAttack = false;
    bool dead = true;
    float time = 0.0f;
    float distance_Max = 2.0f;

    // --- read by tests and the session report ------------------------------------------------
    std::vector<std::string> triggers;
    int shots = 0;
    int deathSteps = 0;

    /// Starts a life; `showCamera` plays the intro camera of an item that has one.
    void Init(bool showCamera);
    /// Takes `damage`; `att` (may be null) is recorded when tagged "Enemy" or "Allies", else
    /// the attacker is cleared (the player's own hits).
    void Hurt(float damage, engine::GameObject* att);
    bool Dead() const { return dead; }
    /// Back to the pool: target dropped, camera hidden, wander point destroyed, audio off.
    void Recycle();

    void ChangeState(ITEM_STATE next);
    void FindTarget();
    /// Moves (or makes) the wander point 20..40 units away on walkable ground.
    void FindRandomPosition();
    bool TargetDead() const;
    engine::GameObject* TargetObject() const;

    void OnCreated() override;
    void OnFrame() override;
    void OnTriggerStay(const engine::Contact& contact) override;

private:
    engine::NavAgent* Agent() const;
    engine::AnimatorComponent* Animator() const;
    void SetHealthBar(bool shown);
    void Face(glm::vec3 point);
    engine::GameObject& Body() const;
    void SetTrigger(const char* name);
    void SetFootsteps(bool on);
    void AttackStep(float dt);
    void DeathStep();
    void Shoot();
    void DropRoam();
    engine::Routine Intro(bool shown);
    engine::Routine DelayedHit(engine::ObjectRef victim, bool player, float hit);
    engine::Routine RecycleLater();
};

}  // namespace Classic
