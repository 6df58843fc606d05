#pragma once
// BattleItem: a computer fighter of a Battle match, tagged "Enemy" on both teams (team 0 humans
// who shoot, team 1 paper figures who strike). BattleMgr creates 29 of them from its templates
// and calls Init(team, index); the shared bullets and the paper crush hurt them through
// BattleMgr's link (Hurt); a fighter credits its kills with BattleMgr::Add_Score.
//
// Frame rules: idle before the fight and while the match is paused with the player alive (the
// fighters go on while the player lies dead); a target is looked for within kSearchRadius and
// kSearchAngle of the facing on the player's layer and the other team's, the last qualifying
// collider of the query's order taken; the chase ends at max_Range. A death hides the figure
// kDeathHide later (at once without an animator) and brings the fighter back kReviveDelay after
// that at a spawn point of its team, with a fresh Init. A human's shot and any fighter's fall
// sound once through its audio source at Volume / 100 x 0.5; at volume 0 the source is switched
// off and nothing plays.

#include <glm/vec3.hpp>
#include <optional>

#include "classic/ClassicTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class AnimatorComponent;
class AudioPlayerComponent;
class Collider;
class NavAgent;
}  // namespace engine

namespace Classic {

class BattleItem final : public engine::ComponentOf<BattleItem> {
public:
    static constexpr float kSearchRadius = 5.0f;
    static constexpr float kSearchAngle = 45.0f;
    static constexpr float kBulletSpeed = 100.0f;
    static constexpr float kBulletRange = 100.0f;
    static constexpr float kPaperStand = 2.0f;
    static constexpr float kHumanStand = 0.2f;
    static constexpr double kDeathHide = 2.0;
    static constexpr double kReviveDelay = 5.0;
    static constexpr float kSoundScale = 0.5f;

    float health = 50.0f;
    float damage = 100.0f;
    float attack_Interval = 0.5f;
    ITEM_STATE state = ITEM_STATE::NONE;
    int team = 1;
    int team_Index = 0;
    engine::ObjectRef bullet;
    engine::ObjectRef muzzle;
    bool Dead = false;
    engine::ObjectRef target_Att;
    glm::vec3 target_Roam{0.0f};
    bool inited = false;
    bool attacking = false;
    float attack_Range = 0.0f;
    float max_Range = 11.0f;
    float stop_Distance = 1.0f;
    float timer = 0.0f;
    float timer_Stopped = 0.0f;

    /// The figure shown (hidden while dead) and its animator; both may be empty.
    engine::ObjectRef figure;
    engine::Ref<engine::AnimatorComponent> animator;
    /// Where the fighter's shots and fall sound, and their clips; any may be empty.
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    std::optional<engine::AudioClip> clip_Shot;
    std::optional<engine::AudioClip> clip_Death;

    /// A new life: team 0 humans 100 / 35 / range 5, team 1 papers 70 / 100 / range 1.5.
    void Init(int t1, int t2);
    /// Loses `damage`; the first fall to 0 or below credits `attacked` and dies. A living
    /// fighter without a target takes the attacker as one. Ignored while dead.
    void Hurt(float damage, engine::ObjectRef attacked);
    void Remove_Target();
    void Revive();
    bool HumanTeam() const { return team == 0; }

    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetState(ITEM_STATE next);
    void Roam(float dt);
    void HeadFor(glm::vec3 goal);
    void HeadBack();
    void Attack();
    void Die();
    bool TargetGone() const;
    void SearchTarget();
    void Trigger(const char* name);
    void Sound(const std::optional<engine::AudioClip>& clip);
    engine::NavAgent* Agent() const;
    bool Qualifies(const engine::GameObject& other) const;

    engine::TimerHandle hideTimer_{};
    engine::TimerHandle backTimer_{};
};

}  // namespace Classic
