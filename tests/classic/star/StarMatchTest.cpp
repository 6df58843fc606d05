// A Star match through its real scene: the start and the variants, allies and waves, targets,
// kill credit, the boss countdown and its intro, the endless levels and buff cards, revive and
// the match end with its pay; and the mends: bounded spawn draws with a fallback point, the
// cards, the finish and the death each running once, the intro's end respecting a popup.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "StarFixture.h"
#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/game/GameFailTool.h"
#include "classic/game/HolderTrigger.h"
#include "classic/star/StarAutoAim.h"
#include "engine/core/Contact.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

using Match = StarFixture;

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(Match, TheVariantComesFromTheMapIndexAndNothingFightsBeforeContinue) {
    struct Case {
        int index;
        STAR_MODES mode;
        int total;
        const char* tip;
    };
    const Case cases[] = {
        {0, STAR_MODES::RANK, 3500, "在规定时间内获得更高的分数"},
        {1, STAR_MODES::ENDLESS, 500, "在敌人的攻势下存活下去!"},
        {2, STAR_MODES::CHALLENGE, 3500, "达到指定分数并击败Boss!"},
        // Out of range: the variant stays what it was (challenge, from the case before).
        {7, STAR_MODES::CHALLENGE, 3500, "达到指定分数并击败Boss!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        StarMgr& mgr = Load(c.index);
        EXPECT_EQ(StarMgr::Star_Mode, c.mode);
        EXPECT_EQ(StarMgr::TotalScores, c.total);
        EXPECT_EQ(State("popup"), "TIPS");
        EXPECT_EQ(TextOf("TipText"), c.tip);
        EXPECT_EQ(player->placed, 1);
        frames.RunFor(2.0);
        EXPECT_TRUE(mgr.allItems.empty());
        EXPECT_EQ(mgr.Phase(), STAR_PHASE::READY);
    }
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "StarMapIndex 7"));
}

TEST_F(Match, ContinueBringsTwoAlliesThenAWaveHalfASecondLater) {
    StarMgr& mgr = Load(0);
    player->Object()->SetPosition({10, 0, -20});
    Press("Continue");
    EXPECT_EQ(State("popup"), "NONE");
    ASSERT_EQ(Live(mgr.allieItems).size(), 2u);
    // Placed beside the player (the agent then stands them on the mesh's height).
    const glm::vec3 a = Live(mgr.allieItems)[0]->Object().Position();
    const glm::vec3 b = Live(mgr.allieItems)[1]->Object().Position();
    EXPECT_NEAR(a.x, 8, 1e-4f);
    EXPECT_NEAR(a.z, -15, 1e-4f);
    EXPECT_NEAR(b.x, 12, 1e-4f);
    EXPECT_NEAR(b.z, -15, 1e-4f);
    EXPECT_TRUE(mgr.enemyItems.empty());
    frames.RunFor(0.45);
    EXPECT_TRUE(mgr.enemyItems.empty());
    frames.RunFor(0.1);
    const std::vector<StarItem*> wave = Live(mgr.enemyItems);
    EXPECT_GE(wave.size(), 5u);
    EXPECT_LE(wave.size(), 9u);
    for (StarItem* enemy : wave) {
        const glm::vec3 d = enemy->Object().Position() - glm::vec3(10, 0, -20);
        EXPECT_GE(std::abs(d.x), 50.0f - 1e-3f);
        EXPECT_LE(std::abs(d.x), 150.0f + 1e-3f);
        EXPECT_GE(std::abs(d.z), 50.0f - 1e-3f);
        EXPECT_FLOAT_EQ(enemy->currHealth, enemy->health);
    }
}

TEST_F(Match, AnEndlessWaveAtLevelTwentyHasFifteenToEighteenAndThreeBosses) {
    StarMgr& mgr = Fight(1);
    for (int round = 0; round < 4; ++round) {
        StarMgr::EnemyWave = 20;
        mgr.ClearAllEnemies();  // the last removal brings a fresh level-20 wave
        const std::size_t n = Live(mgr.enemyItems).size();
        EXPECT_GE(n, 15u);
        EXPECT_LE(n, 18u);
    }
    CallBoss();
    EXPECT_EQ(Live(mgr.bossItems).size(), 3u);
    // Level 20 scaling: enemies + 95 %, bosses + 38 %.
    StarItem& boss = *Live(mgr.bossItems)[0];
    EXPECT_FLOAT_EQ(boss.maxHealth, boss.health * 1.38f);
    StarItem& enemy = *Live(mgr.enemyItems)[0];
    EXPECT_FLOAT_EQ(enemy.maxHealth, enemy.health * 1.95f);
}

TEST_F(Match, TargetsFollowTheDrawsBetweenBossesEnemiesAndAllies) {
    StarMgr& mgr = Fight(0);
    CallBoss();
    StarItem& ally = *Live(mgr.allieItems)[0];
    StarItem& enemy = *Live(mgr.enemyItems)[0];
    StarItem& boss = *Live(mgr.bossItems)[0];
    // Ally: below 5 a boss, else an ordinary enemy.
    random->Script({3, 0});
    mgr.GetTarget(ally);
    EXPECT_EQ(ally.TargetObject(), &boss.Object());
    random->Script({7, 0});
    mgr.GetTarget(ally);
    EXPECT_EQ(ally.TargetObject(), &Live(mgr.enemyItems)[0]->Object());
    // Enemy: above 4 the player, else an ally.
    random->Script({5});
    mgr.GetTarget(enemy);
    EXPECT_TRUE(enemy.targetIsPlayer);
    random->Script({4, 1});
    mgr.GetTarget(enemy);
    EXPECT_EQ(enemy.TargetObject(), &Live(mgr.allieItems)[1]->Object());
    // No allies left: always the player.
    for (StarItem* a : Live(mgr.allieItems)) {
        mgr.ClearItem(*a);
        a->Recycle();
    }
    random->Script({0});
    mgr.GetTarget(enemy);
    EXPECT_TRUE(enemy.targetIsPlayer);
}

TEST_F(Match, AnAllysLastHitGivesNoPointsUntilThePlayerHitsAfterIt) {
    StarMgr& mgr = Fight(0);
    StarItem& ally = *Live(mgr.allieItems)[0];
    std::vector<StarItem*> enemies = Live(mgr.enemyItems);
    ASSERT_GE(enemies.size(), 2u);
    enemies[0]->Hurt(enemies[0]->currHealth + 1, &ally.Object());
    frames.Step();
    EXPECT_TRUE(enemies[0]->dead);
    EXPECT_EQ(DataMgr::StarScore, 0);
    EXPECT_EQ(StarMgr::EnemyCount, 0);
    // A second enemy: the ally hits first, then the player's bullet (no attacker) finishes it.
    enemies[1]->Hurt(10, &ally.Object());
    Kill(*enemies[1]);
    EXPECT_EQ(DataMgr::StarScore, 100);
    EXPECT_EQ(StarMgr::EnemyCount, 1);
    EXPECT_EQ(TextOf("ScorePlus"), "+100");
}

TEST_F(Match, TheLastEnemyRemovedBringsAWaveAndSoDoesAnAllyWhileNoneIsLeft) {
    StarMgr& mgr = Fight(0);
    for (StarItem* enemy : Live(mgr.enemyItems))
        Kill(*enemy);
    EXPECT_GE(Live(mgr.enemyItems).size(), 5u);
    // The kept quirk: with the list empty, removing an ally also brings a wave.
    const std::vector<engine::Ref<StarItem>> wave = mgr.enemyItems;
    for (const auto& r : wave) {
        if (StarItem* e = r.Get()) {
            std::erase_if(mgr.enemyItems, [e](const auto& x) { return x.Get() == e; });
        }
    }
    mgr.ClearItem(*Live(mgr.allieItems)[0]);
    EXPECT_GE(Live(mgr.enemyItems).size(), 5u);
}

TEST_F(Match, TheBossCountdownRunsFortyUnpausedSecondsAndRestartsWhenTheGroupIsGone) {
    StarMgr& mgr = Fight(0);
    frames.RunRealFor(20.0);
    EXPECT_TRUE(mgr.bossItems.empty());
    // Paused, it holds.
    DataMgr::paused = true;
    frames.RunRealFor(30.0);
    EXPECT_NEAR(mgr.timer.Value(), 40.0 - 20.5, 0.25);
    EXPECT_TRUE(mgr.bossItems.empty());
    DataMgr::paused = false;
    frames.RunRealFor(19.0);
    EXPECT_TRUE(mgr.bossItems.empty());
    frames.RunRealFor(1.5);
    ASSERT_EQ(Live(mgr.bossItems).size(), 1u);
    EXPECT_EQ(State("message"), "Boss已出现");
    EXPECT_FALSE(mgr.BossCounting());
    // The intro pauses the match for six seconds, then hands back.
    EXPECT_TRUE(DataMgr::paused);
    frames.RunFor(6.1);
    EXPECT_FALSE(DataMgr::paused);
    Kill(*Live(mgr.bossItems)[0]);
    EXPECT_EQ(DataMgr::StarScore, 500);
    EXPECT_EQ(StarMgr::BossCount, 1);
    EXPECT_TRUE(mgr.BossCounting());
    frames.RunRealFor(39.0);
    EXPECT_TRUE(mgr.bossItems.empty());
    frames.RunRealFor(1.5);
    EXPECT_EQ(Live(mgr.bossItems).size(), 1u);
}

TEST_F(Match, TheIntrosEndKeepsThePauseWhileAPopupIsOpen) {
    StarMgr& mgr = Fight(0);
    CallBoss();
    EXPECT_TRUE(DataMgr::paused);
    EXPECT_FALSE(Shown("Controls"));
    Press("Setting");  // the pause panel opens during the intro
    frames.RunFor(6.1);
    EXPECT_TRUE(DataMgr::paused);
    EXPECT_EQ(State("popup"), "SETTING");
    EXPECT_FALSE(Shown("Controls"));
    // Nothing moved behind the panel.
    EXPECT_EQ(Live(mgr.bossItems)[0]->state, ITEM_STATE::IDLE);
    Press("SettingClose");
    EXPECT_FALSE(DataMgr::paused);
    EXPECT_TRUE(Shown("Controls"));
}

TEST_F(Match, EndlessLevelsOpenTheCardsOnceAndMoveOn) {
    StarMgr& mgr = Fight(1);
    EXPECT_EQ(TextOf("ScoreText"), "0/500");
    // Two kills land in one frame at 400 (a blast): each refreshes the score past the target,
    // and the cards open once.
    ScoreTo(400);
    std::vector<StarItem*> enemies = Live(mgr.enemyItems);
    ASSERT_GE(enemies.size(), 2u);
    DataMgr::StarScore += 200;
    Canvas().Update_Score();
    Canvas().Update_Score();
    frames.Step();
    EXPECT_EQ(mgr.buffOpenings, 1);
    EXPECT_EQ(State("popup"), "BUFF");
    EXPECT_TRUE(DataMgr::paused);
    EXPECT_EQ(TextOf("BuffTitle"), "等级提升 1 >> 2");
    const std::set<std::string> cards{TextOf("Buff1Text"), TextOf("Buff2Text"),
                                      TextOf("Buff3Text")};
    EXPECT_EQ(cards.size(), 3u);
    // A kill while the cards are open (a bullet in flight) opens nothing more.
    Live(mgr.enemyItems)[0]->Hurt(1e6f, nullptr);
    frames.Step();
    EXPECT_EQ(mgr.buffOpenings, 1);
    Press("Buff2");
    EXPECT_EQ(StarMgr::EnemyWave, 2);
    EXPECT_EQ(StarMgr::TotalScores, 1500);
    EXPECT_EQ(TextOf("LevelText"), "等级：2");
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_FALSE(DataMgr::paused);
    ScoreTo(1500);
    EXPECT_EQ(mgr.buffOpenings, 2);
    EXPECT_EQ(TextOf("BuffTitle"), "等级提升 2 >> 3");
}

TEST_F(Match, TheBuffCardsDoWhatTheySay) {
    StarMgr& mgr = Fight(1);
    const auto apply = [&mgr](int index) {
        BuffInfo info = mgr.GetBuffInfo(index);
        ASSERT_TRUE(info.action);
        info.action();
    };
    player->health = 180;
    player->healthMax = 200;
    apply(2);
    EXPECT_EQ(player->health, 200);  // capped, not 230
    apply(1);
    EXPECT_EQ(player->healthMax, 220);
    EXPECT_EQ(player->health, 220);
    EXPECT_EQ(TextOf("HealthText"), "220");
    player->energy = 9;
    apply(5);
    EXPECT_EQ(player->energy, 10);  // never above full
    for (int i : {3, 4, 6, 8, 9})
        apply(i);
    EXPECT_FLOAT_EQ(StarMgr::Add_WeaponDamage, 0.1f);
    EXPECT_FLOAT_EQ(StarMgr::Add_WeaponRate, 0.1f);
    EXPECT_FLOAT_EQ(StarMgr::Add_PlayerSpeed, 0.1f);
    EXPECT_FLOAT_EQ(StarMgr::Add_AlliesHealth, 0.1f);
    EXPECT_FLOAT_EQ(StarMgr::Add_AlliesDamage, 0.1f);
    EXPECT_EQ(State("message"), "队友伤害提升10%");
    // Buff 7 on the arena's ground summons ten; off the mesh it is 100 health, no cap.
    const std::size_t before = Live(mgr.allieItems).size();
    apply(7);
    EXPECT_EQ(Live(mgr.allieItems).size(), before + 10);
    EXPECT_EQ(State("message"), "已成功召唤友军");
    player->Object()->SetPosition({0, 30, 0});
    apply(7);
    EXPECT_EQ(player->health, 320);
    EXPECT_EQ(State("message"), "无法在该位置召唤友军");
    // Buff 0 draws again until the weapon differs from the one in hand.
    player->weapon = 6;
    random->Script({6, 6, 3});
    BuffInfo weapon = mgr.GetBuffInfo(0);
    EXPECT_EQ(weapon.icon, 3);
    weapon.action();
    EXPECT_EQ(player->weapon, 3);
}

TEST_F(Match, BuffSevenIsNeverDrawnOffTheMesh) {
    StarMgr& mgr = Fight(1);
    player->Object()->SetPosition({0, 30, 0});
    random->Script({7, 7, 2, 2, 7, 9, 0});
    std::vector<BuffInfo> cards = mgr.SetRandomBuff();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].index, 2);
    EXPECT_EQ(cards[1].index, 9);
    EXPECT_EQ(cards[2].index, 0);
}

TEST_F(Match, TheChallengeNeedsABossAndPaysByHealthAndBosses) {
    StarMgr& mgr = Fight(2);
    ScoreTo(3600);
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::FIGHTING);
    EXPECT_EQ(State("popup"), "NONE");
    CallBoss();
    frames.RunFor(6.1);
    player->health = 60;
    StarMgr::BossCount = 2;  // two bosses before this one
    Kill(*Live(mgr.bossItems)[0]);
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::FINISHED);
    EXPECT_EQ(DataMgr::WeaponProgress(), 70);
    // The result waits a second of real time.
    frames.RunRealFor(0.9);
    EXPECT_NE(State("popup"), "RESULT");
    frames.RunRealFor(0.2);
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(TextOf("ResultGrade"), "A");
    EXPECT_EQ(TextOf("ResultBosses"), "3");
    EXPECT_EQ(TextOf("HealthLeft"), "60");
}

TEST_F(Match, AChallengeEndedWith59HealthIsAD) {
    StarMgr& mgr = Fight(2);
    ScoreTo(3500);
    CallBoss();
    frames.RunFor(6.1);
    player->health = 59;
    StarMgr::BossCount = 5;
    Kill(*Live(mgr.bossItems)[0]);
    frames.RunRealFor(1.1);
    EXPECT_EQ(TextOf("ResultGrade"), "D");
    EXPECT_EQ(DataMgr::WeaponProgress(), 30);
}

TEST_F(Match, TheFinishPaysOnceWhateverLandsAfterIt) {
    StarMgr& mgr = Fight(1);
    DataMgr::SetReviveCoinCount(1);
    ScoreTo(300);
    Press("Setting");
    Press("Result");  // endless: finish from the pause panel
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::FINISHED);
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 1 + 2);
    EXPECT_EQ(DataMgr::HighScores_Endless(), 300);
    // A bullet in flight kills after the end; "Cancel" is pressed too: nothing pays again.
    Live(mgr.enemyItems)[0]->Hurt(1e6f, nullptr);
    frames.Step();
    mgr.Game_Over(true);
    frames.Step();
    EXPECT_EQ(mgr.payouts, 1);
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 3);
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(TextOf("RewardText"), "x2");
    EXPECT_EQ(TextOf("EndlessScore"), "300");
}

TEST_F(Match, TheFailZoneAfterADeathEndsNothingMore) {
    StarMgr& mgr = Fight(0);
    player->invulnerable = false;
    player->Hurt(100);     // the fail zone: 100 damage, which kills ...
    mgr.Game_Over(false);  // ... then its own Game_Over(false)
    EXPECT_EQ(mgr.deaths, 1);
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::DEAD);
    EXPECT_TRUE(DataMgr::paused);
    frames.RunRealFor(1.4);
    EXPECT_EQ(State("popup"), "NONE");
    frames.RunRealFor(0.2);
    EXPECT_EQ(State("popup"), "REVIVE");
    EXPECT_EQ(side->states, std::vector<int>({10}));
}

TEST_F(Match, ReviveClearsTheWaveBringsAFreshOneAndKeepsTheBosses) {
    StarMgr& mgr = Fight(1);
    CallBoss();
    frames.RunFor(6.1);
    DataMgr::SetReviveCoinCount(2);
    Die();
    frames.RunRealFor(1.6);
    ASSERT_EQ(State("popup"), "REVIVE");
    EXPECT_TRUE(Shown("Revive"));
    EXPECT_FALSE(Shown("ReviveReward"));
    EXPECT_EQ(TextOf("ReviveCoinText"), "2");
    Press("Revive");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 1);
    EXPECT_EQ(player->revives, 1);
    EXPECT_FALSE(DataMgr::paused);
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(Live(mgr.bossItems).size(), 1u);
    const std::vector<StarItem*> fresh = Live(mgr.enemyItems);
    EXPECT_GE(fresh.size(), 5u);
    for (StarItem* enemy : fresh) {
        EXPECT_GE(FlatDistance(enemy->Object().Position(), player->Position()), 50.0f * 1.41f - 1);
    }
    // Dead again with no coins: the advert button instead; "Cancel" grades and pays.
    DataMgr::SetReviveCoinCount(0);
    Die();
    frames.RunRealFor(1.6);
    EXPECT_FALSE(Shown("Revive"));
    EXPECT_TRUE(Shown("ReviveReward"));
    Press("Cancel");
    EXPECT_EQ(State("popup"), "RESULT");
}

TEST_F(Match, ARankedMatchEndsAfterItsFiveMinutesWithTheRankingEvenAtZero) {
    StarMgr& mgr = Load(0);
    // The boss's intro pauses the clock too: keep bosses out of this one.
    mgr.bosses.clear();
    Press("Continue");
    EXPECT_EQ(TextOf("TimerText"), "5:00");
    frames.RunRealFor(234.5);  // 65.5 left: 1:05
    EXPECT_EQ(TextOf("TimerText"), "1:05");
    DataMgr::paused = true;
    frames.RunRealFor(100.0);
    EXPECT_EQ(TextOf("TimerText"), "1:05");
    DataMgr::paused = false;
    frames.RunRealFor(20.5);
    EXPECT_EQ(TextOf("TimerText"), "0:45");
    frames.RunRealFor(35.5);
    EXPECT_EQ(TextOf("TimerText"), "<color=#ff0000>0:09</color>");
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::FIGHTING);
    frames.RunRealFor(10.0);
    EXPECT_EQ(mgr.Phase(), STAR_PHASE::FINISHED);
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(TextOf("RankRow5Place"), "9999");
    EXPECT_EQ(TextOf("RankOwnPlace"), "9999");
    EXPECT_EQ(State("rankClip"), "RankingNo5");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
}

TEST_F(Match, ABadMapFallsBackAfterABoundedNumberOfDraws) {
    StarMgr& mgr = Load(0);
    // No ground anywhere: every draw fails.
    engine::NavService::Of(engine).UseFake();
    Press("Continue");
    frames.RunFor(0.6);
    const glm::vec3 fallback = Find("FallbackPoint")->Position();
    const std::vector<StarItem*> wave = Live(mgr.enemyItems);
    ASSERT_FALSE(wave.empty());
    for (StarItem* enemy : wave)
        EXPECT_EQ(enemy->Object().Position(), fallback);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no open walkable spawn point after 32"));
    // Wander points: an unreachable player and no ground send items to the fallback too.
    StarItem& enemy = *wave[0];
    enemy.FindRandomPosition();
    ASSERT_TRUE(enemy.roamTarget);
    EXPECT_EQ(enemy.roamTarget->Position(), fallback);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no walkable wander point after 32"));
}

TEST_F(Match, EmptyTemplateListsSpawnNothingAndSayWhy) {
    StarMgr& mgr = Load(0);
    mgr.enemies.clear();
    mgr.allies.clear();
    Press("Continue");
    frames.RunFor(0.6);
    EXPECT_TRUE(mgr.allItems.empty());
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no enemy templates"));
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no ally templates"));
}

// The real character with the aim assist (the scripted sessions' player): it turns on the
// nearest enemy, leads it, and its bullets kill on the real physics.
TEST_F(StarFixture, TheAimAssistedCharacterScoresOnItsOwn) {
    LoadWithCharacter(0);
    StarAutoAim* aim = engine.FindFirst<StarAutoAim>();
    ASSERT_NE(aim, nullptr);
    aim->on = true;
    EXPECT_TRUE(frames.StepUntil([] { return StarMgr::EnemyCount > 0; }, 60 * 40));
    EXPECT_GE(DataMgr::StarScore, 100);
}

// The arena's pickups and fail zone on the real character: the allies pickup summons two, the
// medkit heals 10 to the label, and the fail zone's 100 damage plus its own match end make one
// death, one revive offer.
TEST_F(StarFixture, PickupsAndTheFailZoneReachTheMatchOnce) {
    LoadWithCharacter(0);
    frames.RunFor(0.6);
    StarMgr& mgr = Mgr();
    const std::size_t allies = Live(mgr.allieItems).size();
    Find("Pickup_ALLIES")->Get<HolderTrigger>()->Pickup();
    EXPECT_EQ(Live(mgr.allieItems).size(), allies + 2);
    EXPECT_EQ(State("message"), "已成功召唤友军");
    Character& character = *Character::Instance();
    character.health = 50;
    Find("Pickup_MEDKIT")->Get<HolderTrigger>()->Pickup();
    EXPECT_EQ(character.health, 60);
    EXPECT_EQ(TextOf("HealthText"), "60");

    engine::Contact touch;
    touch.other = character.Object().Handle();
    Find("FailZone")->Get<GameFailTool>()->OnTriggerEnter(touch);
    EXPECT_TRUE(character.Dead);
    EXPECT_EQ(mgr.deaths, 1);
    frames.RunRealFor(1.6);
    EXPECT_EQ(State("popup"), "REVIVE");
    EXPECT_EQ(Notices(), std::vector<int>({10}));
}

// Enemy bullets on the real physics, by what they strike: an ally takes the damage, a fellow
// enemy takes nothing.
TEST_F(StarFixture, AnEnemyBulletHurtsAnAllyButNotAnotherEnemy) {
    LoadWithCharacter(0);
    frames.RunFor(0.6);
    StarMgr& mgr = Mgr();
    StarItem* shooter = nullptr;
    for (StarItem* item : Live(mgr.enemyItems)) {
        if (item->attackType == ATTACK_TYPE::RANGE && item->bullet) shooter = item;
    }
    ASSERT_NE(shooter, nullptr) << "a ranged enemy in the first wave";
    const engine::GameObject& round = *shooter->bullet.Get();
    const Bullet* kind = round.Get<Bullet>();
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(kind->enemyBullet);
    struct Case {
        const char* what;
        StarItem* target;
        bool hurt;
    };
    StarItem* fellow = nullptr;
    for (StarItem* item : Live(mgr.enemyItems)) {
        if (item != shooter) fellow = item;
    }
    ASSERT_NE(fellow, nullptr);
    ASSERT_FALSE(Live(mgr.allieItems).empty());
    for (const Case c :
         {Case{"ally", Live(mgr.allieItems)[0], true}, Case{"enemy", fellow, false}}) {
        StarItem& target = *c.target;
        target.currHealth = 1000.0f;
        target.maxHealth = 1000.0f;
        const glm::vec3 aim = target.Object().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 from = aim + glm::vec3(0.0f, 0.0f, -2.0f);
        // Unrotated, a bullet flies along +z.
        engine::GameObject* shot =
            Tarnok::PoolMgr::Instance().Get(round, from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Bullet* bullet = shot->Get<Bullet>();
        ASSERT_NE(bullet, nullptr);
        bullet->Init(20.0f, 15.0f, 10.0f, engine::ObjectRef(&shooter->Object()));
        for (int i = 0; i < 30 && bullet->inited; ++i)
            frames.Step();
        EXPECT_FALSE(bullet->inited) << c.what << ": the bullet stopped";
        EXPECT_EQ(target.currHealth, c.hurt ? 985.0f : 1000.0f) << c.what;
    }
}

}  // namespace
}  // namespace Classic::testing
