// The Battle rules through the real scene: kill credit (the player's, a team mate's, none, after
// the end), the live rows with the player below them, the result rows, respawns, the armour,
// the paper camera, a mid-match player death, and a fighter's bullet against its own side.
#include <gtest/gtest.h>

#include <set>

#include "BattleFixture.h"
#include "classic/Bullet.h"
#include "classic/Weapon.h"
#include "classic/battle/BattleArmorItem.h"
#include "classic/battle/BattleCamera.h"
#include "classic/battle/BattlePaperRoot.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Button.h"

namespace Classic::testing {
namespace {

// These tests drive single rules inside a running match: they freeze the fighters, then cause
// damage, kills, shots or camera changes by hand and read the ranking, the labels and the state
// report. Attackers are passed as object references, and the credit for a kill follows from that
// reference to a ranking entry and on to the side's total. Place 0 of the player's side is the
// player's own entry. Tests that need the fight itself first run past the countdown, while those
// that just feed the ranking skip that step.
class BattleRules : public BattleFixture {
protected:
    engine::ObjectRef PlayerRef() { return engine::ObjectRef(&Player().Object()); }
    static engine::ObjectRef Of(BattleItem* item) { return engine::ObjectRef(&item->Object()); }
};

TEST_F(BattleRules, KillsAreCreditedToTheKillersEntryAndTheTeamTotals) {
    Match(0, 0);
    ToFight();
    FreezeFighters();
    BattleItem* mate = Fighter(0, 3);
    BattleItem* foe = Fighter(1, 4);
    ASSERT_NE(mate, nullptr);
    ASSERT_NE(foe, nullptr);
    // On this side the foes are papers with 70 health, so 100 is more than enough; the next kill
    // deals exactly 70 and shows that reaching zero is already death.
    foe->Hurt(100.0f, PlayerRef());  // the player's kill
    EXPECT_EQ(Rank().Entry(0, 0)->score, 1);
    EXPECT_EQ(TextOf("LeftInfo"), "我方击败：1");
    Fighter(1, 5)->Hurt(70.0f, Of(mate));  // a team mate's kill counts for the side
    EXPECT_EQ(Rank().Entry(0, 3)->score, 1);
    EXPECT_EQ(TextOf("LeftInfo"), "我方击败：2");
    mate->Hurt(100.0f, Of(Fighter(1, 6)));
    EXPECT_EQ(TextOf("RightInfo"), "敌方击败：1");
    // A kill with no attacker, or a second blow to the dead, changes nothing.
    Fighter(1, 7)->Hurt(500.0f, {});
    // The foe is dead by now, so the blow must not count a second time.
    foe->Hurt(500.0f, PlayerRef());
    EXPECT_EQ(Rank().score_team0, 2);
    EXPECT_EQ(Rank().score_team1, 1);
    // The fighter without an attacker did die; what is missing is the credit, not the death.
    EXPECT_TRUE(Fighter(1, 7)->Dead);
}

TEST_F(BattleRules, NothingAfterTheEndReopensAPanelOrChangesTheRanking) {
    Match(0, 0);
    ToFight();
    FreezeFighters();
    Fighter(1, 1)->Hurt(100.0f, PlayerRef());
    Mgr().Game_Over(true);
    frames.Step();
    ASSERT_EQ(State("result"), "对战胜利");
    // Kept to prove that the late calls leave even the text of the top row unchanged.
    const std::string row0 = State("rank0");
    // The player's death routine finishing late, a late kill, a revive press.
    Mgr().Game_Over(false);
    // One late kill for each side: had either been counted, the 1:0 totals checked below would
    // change.
    Mgr().Add_Score(engine::ObjectRef(&Fighter(1, 2)->Object()));
    Mgr().Add_Score(PlayerRef());
    // A revive normally closes the panel and lifts the pause; after the end it must do neither,
    // hence the check that the game is still paused.
    Mgr().Game_Revive(false);
    frames.Step();
    EXPECT_EQ(State("result"), "对战胜利");
    EXPECT_TRUE(Shown("ResultBtns"));
    EXPECT_FALSE(Shown("DeadBtns"));
    EXPECT_EQ(Rank().score_team0, 1);
    EXPECT_EQ(Rank().score_team1, 0);
    EXPECT_EQ(State("rank0"), row0);
    EXPECT_EQ(State("paused"), "true");
}

TEST_F(BattleRules, ThePlayerBelowTheLiveRowsShowsInTheLastRow) {
    Match(0, 0);
    FreezeFighters();
    for (int index = 1; index <= 6; ++index)
        Rank().Add_Kill(1, index);  // six others with 1 kill each, the player at 0
    // By score the player would come seventh, and there are six live rows. The last row is given
    // to the player instead, so just five of the six scorers are visible.
    Rank().Update_Rank();
    EXPECT_EQ(TextOf("RankRow5Name"), "我");
    EXPECT_EQ(TextOf("RankRow5Num"), "0");
    // Colour index 0 belongs to the player and moves with the player's row; the other rows draw
    // theirs from the remaining indexes.
    EXPECT_EQ(Rank().infos[5].colorIndex, 0);
    std::set<int> colours;
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(TextOf("RankRow" + std::to_string(row) + "Num"), "1");
        EXPECT_NE(TextOf("RankRow" + std::to_string(row) + "Name"), "我");
        colours.insert(Rank().infos[static_cast<std::size_t>(row)].colorIndex);
    }
    EXPECT_EQ(colours.size(), 5u) << "distinct colours, none the player's";
    EXPECT_EQ(colours.count(0), 0u);
    // Two kills lift the player to the top row.
    Mgr().Add_Score(PlayerRef());
    Mgr().Add_Score(PlayerRef());
    // No Update_Rank call is needed here, since Add_Score on the manager refreshes the rows
    // itself.
    EXPECT_EQ(TextOf("RankRow0Name"), "我");
    EXPECT_EQ(TextOf("RankRow0Num"), "2");
}

TEST_F(BattleRules, TheResultShowsSixRowsPerSideWithThePlayerAsMe) {
    Match(0, 1);
    FreezeFighters();
    Mgr().Add_Score(PlayerRef());  // the player's entry: team 1, place 0
    Mgr().Add_Score(Of(Fighter(0, 2)));
    Mgr().Add_Score(Of(Fighter(0, 2)));
    Mgr().Game_Over(true);
    frames.Step();
    // The left column is the player's side, not team 0: the player is on team 1 here and still
    // appears on the left.
    EXPECT_EQ(TextOf("ResultLeftRow0Name"), "我");
    EXPECT_EQ(TextOf("ResultLeftRow0Num"), "1");
    EXPECT_EQ(TextOf("ResultRightRow0Num"), "2");
    // The player's side has one kill against two, so the title is the defeat.
    EXPECT_EQ(State("result"), "对战失败");
    // Rows are filled with names even for fighters without a kill, so neither column has gaps.
    for (int row = 0; row < 6; ++row) {
        EXPECT_NE(TextOf("ResultLeftRow" + std::to_string(row) + "Name"), "");
        EXPECT_NE(TextOf("ResultRightRow" + std::to_string(row) + "Name"), "");
    }
    std::set<std::string> names;
    for (const BattleRank_Score& s : Rank().scores)
        names.insert(s.desc);
    // A name used on both sides would shrink the set below 40, so the names must differ across the
    // whole match and not just within one team.
    EXPECT_EQ(names.size(), 40u) << "40 distinct names from the pool of 47";
}

TEST_F(BattleRules, AFighterIsHiddenTwoSecondsAfterItsDeathAndBackFiveLater) {
    Match(0, 0);
    ToFight();
    BattleItem* foe = Fighter(1, 3);
    // A disabled fighter no longer moves or shoots, yet it can still be hurt, and its death and
    // return run on regardless.
    foe->SetEnabled(false);
    foe->Hurt(100.0f, PlayerRef());
    EXPECT_TRUE(foe->Dead);
    // The checks bracket both moments: visible at 1.9 s, hidden at 2.1 s, still dead at 6.9 s and
    // back at 7.1 s, which is 2 + 5 seconds after the blow.
    RunSeconds(1.9);
    EXPECT_TRUE(foe->figure->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(foe->figure->ActiveSelf());
    RunSeconds(4.8);
    EXPECT_TRUE(foe->Dead);
    RunSeconds(0.2);
    EXPECT_FALSE(foe->Dead);
    EXPECT_TRUE(foe->figure->ActiveSelf());
    EXPECT_EQ(foe->health, 70.0f);
    // The place survives the respawn, so later kills still go to the same ranking entry.
    EXPECT_EQ(foe->team_Index, 3);
}

TEST_F(BattleRules, ArmourFromThirtyCountsDownOnlyWhileTheMatchRuns) {
    Match(0, 1);
    ToFight();
    FreezeFighters();
    Press("Armor");  // the advert is granted at once by the fake side
    EXPECT_TRUE(Player().Armored);
    EXPECT_EQ(TextOf("ArmorCdText"), "30");
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("ArmorCdText"), "30");  // 29.9 rounds up
    RunSeconds(1.0);
    EXPECT_EQ(TextOf("ArmorCdText"), "29");
    Press("Setting");
    // Unlike the match clock, which runs on behind this panel, the armour's count must not move
    // during these five seconds.
    RunSeconds(5.0);
    EXPECT_EQ(TextOf("ArmorCdText"), "29") << "paused: the armour waits";
    Press("SettingClose");
    Player().Hurt(50.0f, {});
    EXPECT_EQ(Player().health, 100.0f) << "armoured";
    RunSeconds(28.7);
    EXPECT_TRUE(Player().Armored) << "28.9 s were left";
    RunSeconds(0.3);
    // The two runs add up to 29.0 s, just past the 28.9 s that were left.
    EXPECT_FALSE(Player().Armored);
    EXPECT_FALSE(Shown("ArmorCd"));
    // The button can be used again once the armour has run out.
    EXPECT_TRUE(BattleCanvas::Instance()->armor->button->interactable);
}

TEST_F(BattleRules, TheFightersFightOnWhileThePlayerLiesDead) {
    Match(0, 0);
    ToFight();
    // Place 0 on the opposing side is an ordinary fighter, because the player fills place 0 of
    // team 0.
    Player().Hurt(1000.0f, engine::ObjectRef(&Fighter(1, 0)->Object()));
    EXPECT_TRUE(Player().Dead);
    EXPECT_EQ(Rank().Entry(1, 0)->score, 1);
    // Long enough for the death to finish and the panel to open; that panel, not the blow itself,
    // is what pauses the game.
    RunSeconds(3.0);
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(State("result"), "死亡");
    EXPECT_TRUE(Shown("DeadBtns"));
    EXPECT_EQ(State("paused"), "true");
    int moving = 0;
    for (const auto* list : {&Mgr().human_Items, &Mgr().paper_Items}) {
        for (const auto& item : *list)
            moving += item->state != ITEM_STATE::IDLE ? 1 : 0;
    }
    // Out of 29 fighters, this leaves room for a few that are idle at this instant.
    EXPECT_GT(moving, 20) << "the paused match goes on without the player";
    // Taken while the game is paused, so the drop of two over the next two seconds shows that the
    // match clock ignores the pause.
    const int before = Mgr().ShownSeconds();
    RunSeconds(2.0);
    EXPECT_EQ(Mgr().ShownSeconds(), before - 2);
    Press("Revive");
    EXPECT_FALSE(Player().Dead);
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(State("paused"), "false");
}

TEST_F(BattleRules, AFightersBulletDoesNothingToItsOwnSideAndIsRecycled) {
    Match(0, 0);
    ToFight();
    FreezeFighters();
    BattleItem* shooter = Fighter(0, 1);
    BattleItem* mate = Fighter(0, 2);
    BattleItem* foe = Fighter(1, 2);
    ASSERT_NE(shooter, nullptr);
    for (BattleItem* target : {mate, foe}) {
        const float before = target->health;
        // Each target gets its own copy of the shooter's bullet, since a hit recycles the bullet
        // whether or not it does damage.
        engine::GameObject* shot = engine.Instantiate(*shooter->bullet.Get());
        shot->SetActive(true);
        Bullet* round = shot->Get<Bullet>();
        round->Init(100.0f, 35.0f, 100.0f, Of(shooter));
        // Calls the hit directly instead of letting the bullet fly, so neither aim nor distance
        // affects the outcome.
        round->Hit(target->Object());
        frames.Step();
        // The foe drops from 70 to 35 and survives, so the exact damage can be read; the team mate
        // keeps its full health.
        EXPECT_EQ(target->health, target == mate ? before : before - 35.0f) << target->team;
        EXPECT_FALSE(shot->ActiveSelf()) << "recycled";
    }
    // The player is on the shooter's side as well.
    engine::GameObject* shot = engine.Instantiate(*shooter->bullet.Get());
    shot->SetActive(true);
    shot->Get<Bullet>()->Init(100.0f, 35.0f, 100.0f, Of(shooter));
    shot->Get<Bullet>()->Hit(Player().Object());
    EXPECT_EQ(Player().health, 100.0f);
}

TEST_F(BattleRules, TheDashingPaperPlayerCrushesHumanFightersOnly) {
    Match(0, 1);
    ToFight();
    FreezeFighters();
    BattleCamera* camera = BattleCamera::Instance();
    // Takes the first crusher found; the scene must contain at least one, as front() on an empty
    // list is undefined.
    BattlePaperRoot* crush = engine.FindAll<BattlePaperRoot>().front();
    BattleItem* soldier = Fighter(0, 4);
    BattleItem* paper = Fighter(1, 4);
    crush->Crush(soldier->Object());  // the near view: nothing
    EXPECT_EQ(soldier->health, 100.0f);
    // Switches to the far view, the state in which contact with a human fighter kills. The same
    // call made in the near view just before had no effect.
    camera->ChangeState(true);
    crush->Crush(paper->Object());  // a paper team mate: nothing
    EXPECT_EQ(paper->health, 70.0f);
    crush->Crush(soldier->Object());
    EXPECT_TRUE(soldier->Dead);
    // The credit goes to team 1, place 0, which is the player here.
    EXPECT_EQ(Rank().Entry(1, 0)->score, 1) << "the player's kill";
    // Through the physics: a soldier walking into the dashing paper figure.
    BattleItem* other = Fighter(0, 5);
    other->Object().SetPosition(Player().Object().Position() + glm::vec3(0, 0, 0.3f));
    // A few frames let the physics notice the overlap and report the contact. The soldier is
    // disabled, but its body still collides.
    frames.Step(3);
    EXPECT_TRUE(other->Dead);
    EXPECT_EQ(Rank().Entry(1, 0)->score, 2);
}

TEST_F(BattleRules, AHumanFighterShootsItsTargetAtIntervalsAndStandsBetween) {
    Match(0, 0);
    ToFight();
    FreezeFighters();
    BattleItem* shooter = Fighter(0, 1);
    BattleItem* target = Fighter(1, 1);
    const glm::vec3 at = shooter->Object().Position();
    // Three units straight ahead is inside the human fighter's attack range of 5, so it can shoot
    // at once without walking or turning first.
    target->Object().SetPosition(at + shooter->Object().Forward() * 3.0f);
    target->health = 1.0e6f;  // it outlives the test
    shooter->target_Att = engine::ObjectRef(&target->Object());
    // Enabled after the target is set and in range, so that its very first frame is already an
    // attack.
    shooter->SetEnabled(true);
    frames.Step();
    EXPECT_EQ(shooter->state, ITEM_STATE::ATTACK);
    EXPECT_FLOAT_EQ(shooter->timer_Stopped, BattleItem::kHumanStand);
    // The timer holds the wait until the next shot, about half a second, while timer_Stopped holds
    // how long the fighter stands still.
    EXPECT_NEAR(shooter->timer, 0.5f, 1e-4f);
    const Bullet* shot = nullptr;
    for (Bullet* round : engine.FindAll<Bullet>()) {
        // Both conditions matter: bullets that were never fired are not initialised, and others
        // may belong to a different attacker.
        if (round->inited && round->attacker.Get() == &shooter->Object()) shot = round;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->speed, 100.0f);
    EXPECT_EQ(shot->damage, 35.0f);
    EXPECT_EQ(shot->distance, 100.0f);
    RunSeconds(0.5);
    // Asks just for some loss, as the number of shots that land in half a second is not fixed. A
    // hit of 35 is still visible at this size, where neighbouring float values lie 0.0625 apart.
    EXPECT_LT(target->health, 1.0e6f) << "the shots land";
}

TEST_F(BattleRules, FightersSoundTheirShotsAndDeathsOnlyWithVolume) {
    struct Case {
        int volume;
        bool heard;
    };
    for (const Case c : {Case{80, true}, Case{0, false}}) {
        Match(0, 0);
        ToFight();
        FreezeFighters();
        DataMgr::SetVolume(c.volume);
        // Drops whatever sounded during the countdown and the first moments of the fight, so the
        // counts cover the test's own shots and deaths.
        audio->ClearEvents();
        BattleItem* shooter = Fighter(0, 1);
        BattleItem* target = Fighter(1, 1);
        target->Object().SetPosition(shooter->Object().Position() +
                                     shooter->Object().Forward() * 3.0f);
        target->health = 1.0e6f;
        shooter->target_Att = engine::ObjectRef(&target->Object());
        shooter->SetEnabled(true);
        frames.Step();
        ASSERT_EQ(shooter->state, ITEM_STATE::ATTACK);
        EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "battle_shot") > 0, c.heard)
            << c.volume;
        EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "battle_death"), 0u);
        Fighter(1, 2)->Hurt(1.0e7f, PlayerRef());
        // A fighter of the player's own side dies as well: Hurt does not ask which side the
        // attacker is on; sparing the own side is the bullet's job.
        Fighter(0, 2)->Hurt(1.0e7f, PlayerRef());
        EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "battle_death"), c.heard ? 2u : 0u)
            << c.volume << ": a human and a paper fall";
    }
}

TEST_F(BattleRules, AmmunitionRunsOutWithAMessageAndAnAdvertRefillsIt) {
    Match(0, 0);
    ToFight();
    FreezeFighters();
    // Read before the ammunition is emptied, because the refill is compared with this full amount.
    const int amount = Character::MainWeapon()->amount;
    EXPECT_EQ(State("ammo"), std::to_string(amount)) << "the main gun's ammunition at start";
    EXPECT_EQ(TextOf("AmmoText"), std::to_string(amount));
    BattleMgr::SetWeaponAmmoStatic(0);
    Player().ShootState(true);
    frames.Step(3);
    // Releases the trigger before the wait, so that no new attempt to fire can bring the message
    // back while it is timed.
    Player().ShootState(false);
    EXPECT_EQ(State("message"), "子弹不足");
    EXPECT_TRUE(Shown("MessageLine"));
    RunSeconds(1.6);
    EXPECT_EQ(State("message"), "");
    EXPECT_FALSE(Shown("MessageLine"));
    Press("AmmoReward");
    EXPECT_EQ(State("ammo"), std::to_string(amount));
    EXPECT_EQ(TextOf("AmmoText"), std::to_string(amount));
}

TEST_F(BattleRules, ThePaperCameraEasesToItsDistancePerMap) {
    const struct {
        int map;
        float far, near;
    } cases[] = {{0, -8.0f, -5.0f}, {1, -5.0f, -3.0f}};
    for (const auto& c : cases) {
        Match(c.map, 1);
        BattleCamera* camera = BattleCamera::Instance();
        ASSERT_NE(camera, nullptr);
        camera->ChangeState(true);
        // Read after the switch but before any frame, so it is the exact start of the ease.
        const float start = camera->camera->LocalPosition().z;
        frames.Step(2);  // 1/30 s: one 0.02 s step
        // One step covers a quarter of the remaining way: starting at -5 with -8 as the goal, the
        // camera stands at -5.75. The rest of the two frames, about 0.013 s, is too short for a
        // second step.
        EXPECT_NEAR(camera->camera->LocalPosition().z, start + (c.far - start) * 0.25f, 1e-3f);
        RunSeconds(2.0);
        // Compared exactly, not within a tolerance: the ease has to end on the distance itself,
        // and Moving() must then be false.
        EXPECT_EQ(camera->camera->LocalPosition(), glm::vec3(0, 0, c.far));
        EXPECT_FALSE(camera->Moving());
        camera->ChangeState(false);
        RunSeconds(2.0);
        EXPECT_EQ(camera->camera->LocalPosition(), glm::vec3(0, 0, c.near));
    }
}

}  // namespace
}  // namespace Classic::testing
