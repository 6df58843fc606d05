#pragma once
// StarMgr: the rules of a Star match (ranked, endless, challenge): the start, the allies, the
// enemy waves, the boss countdown and calls, targets, removals, revive, the endless levels and
// their buff cards, the ranked timer, the challenge goal and the match end with its grades and
// pay. One per Star scene (Instance()); StarCanvas, the player's link, the pickups and the fail
// zone call it. It reads the player through a StarPlayer and talks to the screens through
// StarCanvas::Instance(); every call does nothing when either is missing.
//
// Periodic loops (the boss countdown and the ranked timer, 0.1 s of real time each) run on
// tickers with whole-step counters, so they hold at any frame rate.
//
// Mends over the rules it was written from:
//  - spawn draws are bounded (kMaxDraws); then `fallbackPoint` (else the first spawn) is used
//    and a warning logged, so a map without valid ground cannot hang the frame;
//  - the level end, the death and the finish run once per event, guarded by the match phase
//    (STAR_PHASE): two kills in one frame open the cards once, a bullet landing after the end
//    pays nothing more, the fail zone after a death that already happened ends nothing;
//  - buff 5 never takes the jet-pack above its full 10.
//
// Publishes for scripted sessions: mode ("Star"), Star_Mode, paused, coins, score, TotalScores,
// EnemyWave, BossCount, EnemyCount, timer (seconds left in ranked), bossTimer, phase, enemies,
// bosses, allies, player.health, player.dead, player.weapon.

#include <functional>
#include <memory>
#include <vector>

#include "classic/star/BuffInfo.h"
#include "classic/star/StarPlayer.h"
#include "classic/star/StarTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/Ticker.h"

namespace engine {
class Random;
}

namespace Classic {

class StarItem;

class StarMgr final : public engine::ComponentOf<StarMgr> {
public:
    static constexpr int kMaxDraws = 32;
    static constexpr double kTick = 0.1;
    static constexpr double kBossSeconds = 40.0;

    // --- match-wide values ------------------------------------------------------------------
    static inline int BossCount = 0;
    static inline int EnemyCount = 0;
    static inline int TotalScores = 3500;
    static inline STAR_MODES Star_Mode = STAR_MODES::RANK;
    static inline int EnemyWave = 1;
    static inline float Add_WeaponDamage = 0.0f;
    static inline float Add_WeaponRate = 0.0f;
    static inline float Add_PlayerSpeed = 0.0f;
    static inline float Add_AlliesHealth = 0.0f;
    static inline float Add_AlliesDamage = 0.0f;
    /// The statics as at app start (tests).
    static void ResetStatics();

    // --- scene data -------------------------------------------------------------------------
    std::vector<engine::ObjectRef> maps;
    std::vector<engine::ObjectRef> spawns;
    /// Where spawns and wander points go when no valid ground was drawn.
    engine::ObjectRef fallbackPoint;
    double timer_Total = 300.0;
    engine::StepCounter timer_Current{300.0, 0.1};
    std::vector<engine::ObjectRef> bosses;
    std::vector<engine::ObjectRef> enemies;
    std::vector<engine::ObjectRef> allies;
    engine::StepCounter timer{40.0, 0.1};
    std::shared_ptr<StarPlayer> player;
    /// Starts a bullet taken from the pool (speed, damage, range, shooter); the scene sets it
    /// to the classic bullets. Unset, shots are counted and the bullet stays where it was put.
    std::function<void(engine::GameObject& bullet, float speed, float damage, float range,
                       engine::GameObject& shooter)>
        startBullet;

    // --- live items -------------------------------------------------------------------------
    std::vector<engine::Ref<StarItem>> allItems;
    std::vector<engine::Ref<StarItem>> enemyItems;
    std::vector<engine::Ref<StarItem>> bossItems;
    std::vector<engine::Ref<StarItem>> allieItems;

    static StarMgr* Instance() { return instance.Get(); }
    static bool CurrentMode(STAR_MODES mode) { return Star_Mode == mode; }

    void Game_Star();
    void Game_Buff();
    void Game_Continue();
    void Game_Revive();
    void Game_Over(bool over);
    void CreateAllies(bool random, int count, engine::GameObject* holder = nullptr);
    void CreateEnemys();
    void CreateBoss();
    void SetTotalScores();
    /// Picks a target for `item` (sets its target fields; none when nothing fits).
    void GetTarget(StarItem& item);
    void ClearItem(StarItem& item);
    void ClearAllEnemies();
    BuffInfo GetBuffInfo(int index);
    std::vector<BuffInfo> SetRandomBuff();
    glm::vec3 Get_CreatePos(float min, float max, float pos_y);
    /// Open sky: a ray straight up over 20 units hits nothing.
    bool Outside(glm::vec3 pos);
    /// A navigation-mesh point within 0.1 unit in the walkable area.
    bool OnWalkable(glm::vec3 pos) const;
    bool PlayerOnWalkable() const;
    /// The endless and challenge level and match goals, run at every score refresh.
    void CheckGoals();
    /// Starts (or restarts) the 40 s boss countdown.
    void StartBossRoutine();
    /// The fallback position of a failed draw.
    glm::vec3 FallbackPosition() const;
    engine::Random& Rng() const;

    STAR_PHASE Phase() const { return phase_; }
    bool BossCounting() const { return bossStage_ != BossStage::Off; }
    /// Times the cards were opened and the match was paid (tests, the session report).
    int buffOpenings = 0;
    int payouts = 0;
    int deaths = 0;

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    enum class BossStage { Off, WaitFrame, Counting, LastTick };
    engine::GameObject* Take(const std::vector<engine::ObjectRef>& templates, const char* what);
    void Remove(std::vector<engine::Ref<StarItem>>& list, const StarItem& item, bool* removed);
    void StepBoss();
    void StepRankTimer();
    engine::Routine FirstWave();
    engine::Routine Over(bool over);
    void Publish(engine::ScenarioState& state) const;

    STAR_PHASE phase_ = STAR_PHASE::READY;
    BossStage bossStage_ = BossStage::Off;
    std::uint64_t bossFrame_ = 0;
    engine::Ticker bossTicker_{kTick, engine::ClockKind::Real};
    engine::Ticker rankTicker_{kTick, engine::ClockKind::Real};
    engine::ScenarioState::Token token_;
    static inline engine::Ref<StarMgr> instance;
};

}  // namespace Classic
