// The Battle match through the real scene: set-up per map and side (teams, the player's place,
// the layer pairs, bad indexes), the countdown and the clock (04:00, the last ten seconds, not
// stopped by the pause), the end with its result, and "Retry" on the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BattleFixture.h"
#include "classic/ClassicLayers.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/Toggle.h"

namespace Classic::testing {
namespace {

// Each test loads the real Battle scene, advances it by whole frames at 60 to the second, and
// reads the result from the manager, the labels and the state report. Map and side reach the scene
// through the DataMgr statics, which is also how a switched side survives into the match after
// "Retry". A test that loops over cases loads the scene anew each time, so a manager reference
// belongs to one pass. Where scores or long runs matter, the fighters are frozen first, so that
// the kills come from the test alone.
class BattleMatch : public BattleFixture {
protected:
    // Reads the collision table of the engine's physics world, not a particular collider. That
    // table outlives a match, so a pair switched off for one side has to be switched on again when
    // the match goes.
    bool Collide(int layer) {
        return engine::PhysicsService::Of(engine).World().LayersCollide(ClassicLayers::Character,
                                                                        layer);
    }
    // Two fighters sharing a place would collapse into one set element here; the report's count of
    // 29 fighters is what exposes such a duplicate.
    static std::set<int> Places(const std::vector<engine::Ref<BattleItem>>& items) {
        std::set<int> places;
        for (const auto& item : items)
            places.insert(item->team_Index);
        return places;
    }
};

// Both ends are included: Range(1, 14) holds 14 places and Range(0, 14) holds 15. A start above
// the end gives an empty set.
std::set<int> Range(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

TEST_F(BattleMatch, SetUpPerMapAndSide) {
    // The player takes place 0 of the chosen side, so that side lists fighters 1 to 14 and the
    // other 0 to 14: 14 + 15 = 29 fighters. The player's layer ignores the layer of its own side
    // and collides with the opposing one.
    const struct {
        int map, team;
        const char* spawn;  // the player's point
        std::set<int> humans, papers;
        bool humansCollide, papersCollide;
    } cases[] = {
        {0, 0, "spawn_Player0", Range(1, 14), Range(0, 14), false, true},
        {0, 1, "spawn_Player0", Range(0, 14), Range(1, 14), true, false},
        {1, 0, "spawn_Player0", Range(1, 14), Range(0, 14), false, true},
        {1, 1, "spawn_Player1", Range(0, 14), Range(1, 14), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "map " << c.map << " team " << c.team);
        BattleMgr& mgr = Match(c.map, c.team);
        EXPECT_EQ(Places(mgr.human_Items), c.humans);
        EXPECT_EQ(Places(mgr.paper_Items), c.papers);
        for (const auto& item : mgr.human_Items) {
            EXPECT_EQ(item->Object().Tag(), "Enemy");
            EXPECT_EQ(item->health, 100.0f);
            EXPECT_EQ(item->attack_Range, 5.0f);
        }
        for (const auto& item : mgr.paper_Items) {
            EXPECT_EQ(item->Object().Tag(), "Enemy");
            EXPECT_EQ(item->health, 70.0f);
            EXPECT_EQ(item->damage, 100.0f);
        }
        const engine::GameObject* map = mgr.maps[static_cast<std::size_t>(c.map)].obj.Get();
        EXPECT_TRUE(map->ActiveSelf());
        EXPECT_FALSE(mgr.maps[static_cast<std::size_t>(1 - c.map)].obj->ActiveSelf());
        // Stays at the origin if the map has no child of that name, so a missing spawn point
        // normally shows up as a position mismatch below.
        glm::vec3 spawn(0.0f);
        for (engine::GameObject* child : map->Children()) {
            if (child->Name() == c.spawn) spawn = child->Position();
        }
        const glm::vec3 at = Player().Object().Position();
        // Only x and z are compared, with some slack, because Match has already run a frame by
        // now.
        EXPECT_NEAR(at.x, spawn.x, 0.3f);
        EXPECT_NEAR(at.z, spawn.z, 0.3f);
        EXPECT_EQ(Collide(ClassicLayers::BattleHuman), c.humansCollide);
        EXPECT_EQ(Collide(ClassicLayers::BattlePaper), c.papersCollide);
        EXPECT_EQ(State("mode"), "Battle");
        EXPECT_EQ(State("popup"), "NONE");
        EXPECT_EQ(State("fighters"), "29");
    }
}

TEST_F(BattleMatch, LeavingAMatchMakesBothLayerPairsCollideAgain) {
    Match(0, 1);
    EXPECT_FALSE(Collide(ClassicLayers::BattlePaper));
    engine.Destroy(&Mgr().Object());  // the match ends without a scene load
    frames.Step();
    // This pair was already colliding during the team-1 match; the check makes sure the tear-down
    // restores the other pair without disturbing it.
    EXPECT_TRUE(Collide(ClassicLayers::BattleHuman));
    EXPECT_TRUE(Collide(ClassicLayers::BattlePaper));
}

TEST_F(BattleMatch, OutOfRangeIndexesPlayTheNearestMapAndSide) {
    // Each index is clamped by itself: map -3 becomes 0 and team 7 becomes 1. The clamped values
    // are also written back to DataMgr, so whatever reads them next gets a playable pair.
    const struct { int map, team, playedMap, playedTeam; } cases[] = {{-3, 7, 0, 1}, {5, -1, 1, 0}};
    for (const auto& c : cases) {
        BattleMgr& mgr = Match(c.map, c.team);
        EXPECT_EQ(mgr.mapIndex, c.playedMap);
        EXPECT_EQ(mgr.team, c.playedTeam);
        EXPECT_EQ(DataMgr::BattleMapIndex, c.playedMap);
        EXPECT_EQ(DataMgr::BattleTeamIndex, c.playedTeam);
        EXPECT_EQ(State("fighters"), "29");
    }
}

TEST_F(BattleMatch, CountdownThenFourMinutesWithTheLastTenSecondsCounted) {
    Match(0, 0);
    EXPECT_EQ(TextOf("MiddleInfo"), "即将开始");
    EXPECT_EQ(TextOf("MiddleTimer"), "3");
    EXPECT_EQ(State("Battled"), "false");
    RunSeconds(1.0);
    EXPECT_EQ(TextOf("MiddleTimer"), "2");
    // With the frame from Match this makes about 3.87 s, just past the 3.8 s countdown, so the
    // clock has barely begun and still reads 04:00.
    RunSeconds(2.85);
    EXPECT_EQ(State("Battled"), "true");
    EXPECT_EQ(TextOf("MiddleInfo"), "对局时间");
    EXPECT_EQ(TextOf("MiddleTimer"), "04:00");
    // Left active, the fighters could kill the player during the next four minutes, and the popup
    // would then be the death panel instead of NONE.
    FreezeFighters();
    // The pause stops neither the clock nor its labels.
    Press("Setting");
    EXPECT_EQ(State("popup"), "SETTING");
    RunSeconds(60.0);
    EXPECT_EQ(TextOf("MiddleTimer"), "03:00");
    Press("SettingClose");
    RunSeconds(169.9);  // 10.9 s left
    EXPECT_EQ(TextOf("MiddleTimer"), "00:10");
    EXPECT_EQ(TextOf("CountdownNumber"), "10");
    // Counts the numbers shown so far: "10" is the first, and five seconds later 10, 9, 8, 7, 6
    // and 5 make six.
    EXPECT_EQ(BattleCanvas::Instance()->countdownShown, 1);
    RunSeconds(5.0);
    EXPECT_EQ(TextOf("CountdownNumber"), "5");
    EXPECT_EQ(BattleCanvas::Instance()->countdownShown, 6);
    EXPECT_EQ(State("popup"), "NONE");
    // The result is dropped on purpose: it clears out earlier notices, so the last check sees just
    // those sent at the end of the match.
    Notices();
    // About 5.9 s were left, so six seconds carry the clock past zero.
    RunSeconds(6.0);
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(State("over"), "true");
    EXPECT_EQ(State("paused"), "true");
    EXPECT_EQ(Notices(), std::vector<int>{3});
}

TEST_F(BattleMatch, TheResultTitleFollowsTheTotalsAndADrawIsAWin) {
    const struct {
        int own, other;
        const char* title;
    } cases[] = {{0, 0, "对战胜利"}, {3, 3, "对战胜利"}, {4, 2, "对战胜利"}, {1, 2, "对战失败"}};
    for (const auto& c : cases) {
        Match(0, 0);
        FreezeFighters();
        // Spreads the kills over places 1 to 3 and leaves the player's own entry at 0; four kills
        // go to places 1, 2, 3 and 1.
        for (int i = 0; i < c.own; ++i)
            Rank().Add_Kill(0, 1 + i % 3);
        for (int i = 0; i < c.other; ++i)
            Rank().Add_Kill(1, i % 3);
        // The kills went straight into the ranking, past the manager's Add_Score, so the totals
        // are brought up to date before the end picks its title.
        Rank().Update_Scores();
        Mgr().Game_Over(true);
        frames.Step();
        EXPECT_EQ(State("result"), c.title) << c.own << ":" << c.other;
        EXPECT_TRUE(Shown("ResultBtns"));
        EXPECT_TRUE(Shown("ResultTeams"));
        EXPECT_FALSE(Shown("DeadBtns"));
        EXPECT_FALSE(Shown("CountdownNumber"));
        EXPECT_EQ(TextOf("ResultLeft"), std::to_string(c.own));
        EXPECT_EQ(TextOf("ResultRight"), std::to_string(c.other));
    }
}

TEST_F(BattleMatch, RetryAfterSwitchingTheSideStartsTheNextMatchOnTheOtherSide) {
    Match(1, 0);
    FreezeFighters();
    Mgr().Game_Over(true);
    frames.Step();
    EXPECT_TRUE(BattleCanvas::Instance()->teams[0]->IsOn());
    // Changes the side stored for the next match; the finished one keeps its own until the scene
    // is loaded again.
    Press("Team2");
    EXPECT_EQ(DataMgr::BattleTeamIndex, 1);
    EXPECT_FALSE(BattleCanvas::Instance()->teams[0]->IsOn());
    Press("Retry");
    EXPECT_EQ(DataMgr::NextScene, "Battle");
    // Gives the change of scene at most 600 frames, ten seconds of game time, so a load that never
    // finishes fails the test instead of hanging it.
    EXPECT_TRUE(frames.StepUntil(
        [&] {
            return BattleMgr::Instance() != nullptr && engine.Scenes().ActiveName() == "Battle";
        },
        600));
    frames.Step();
    EXPECT_EQ(Mgr().team, 1);
    EXPECT_EQ(Mgr().mapIndex, 1);
    EXPECT_EQ(Mgr().paper_Items.size(), 14u);
    EXPECT_FALSE(Collide(ClassicLayers::BattlePaper)) << "a fresh team-1 match";
    EXPECT_TRUE(Collide(ClassicLayers::BattleHuman)) << "nothing left of the team-0 match";
}

TEST_F(BattleMatch, TheWaysOutGoThroughLoading) {
    const struct {
        const char* button;
        MAIN_VIEW view;
    } cases[] = {{"ModeRun", MAIN_VIEW::STAR},
                 {"ModeStar", MAIN_VIEW::STAR},
                 {"ModeSandbox", MAIN_VIEW::MAP},
                 {"Home", MAIN_VIEW::MAIN}};
    for (const auto& c : cases) {
        // Reset on every pass, so that a view left over from the previous button cannot satisfy
        // the check for the next one.
        DataMgr::MainView = MAIN_VIEW::MAIN;
        Match(0, 0);
        FreezeFighters();
        Mgr().Game_Over(true);
        frames.Step();
        Press(c.button);
        EXPECT_EQ(DataMgr::NextScene, "ChooseScene") << c.button;
        EXPECT_EQ(DataMgr::MainView, c.view) << c.button;
    }
}

}  // namespace
}  // namespace Classic::testing
