// The Run course through the real scene: set-up per course and for bad indexes, save points
// (progress, the fall limit, the finish), the fall, the revive offer (free, coin, advert), the
// weapon offer and rewards, the panels and ways out, the monster zones and the guide's path.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "RunFixture.h"
#include "classic/Weapon.h"
#include "classic/run/RunMonsters.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

// Runs the loaded Run scene through the fixture and checks what it reports. Each test starts with
// Course, which stores the map index and guide flag, loads the scene and steps one frame; Reach
// and Fall then teleport the player and step frames so that physics and triggers react, and Press
// works the panels. Results are read from the reported state, the visible controls and the static
// fields of DataMgr and Character, which outlive a scene load, so tests set the values they depend
// on first. The two helpers pick a monster zone and thin it to one monster.
class RunCourse : public RunFixture {
protected:
    /// The first monster zone of the course, or null when the course has none or it is empty.
    RunMonsters* FirstZone() {
        const std::vector<RunMonsters*> zones = engine.FindAll<RunMonsters>();
        // Only the first zone found is considered: if its list is empty the result is null, even
        // when a later zone has monsters.
        if (zones.empty() || zones.front()->monsters.empty()) return nullptr;
        return zones.front();
    }
    /// The zone's first monster, the others switched off so that only it acts.
    static SandboxItem& AloneIn(RunMonsters& zone) {
        // Starts at 1 to spare the front monster. The list must not be empty, which FirstZone
        // ensures for the zones it returns. The others are only deactivated, not taken out of the
        // list.
        for (std::size_t i = 1; i < zone.monsters.size(); ++i)
            zone.monsters[i]->Object().SetActive(false);
        return *zone.monsters.front();
    }
};

TEST_F(RunCourse, EachCourseStartsAtItsFirstPointWithFullRevives) {
    // The last two cases are out of range and land on the nearest valid course: -1 plays 0 and 9
    // plays 2.
    const struct { int asked, played; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        RunMgr& mgr = Course(c.asked);
        EXPECT_EQ(mgr.mapIndex, c.played);
        EXPECT_EQ(DataMgr::RunMapIndex, c.played);
        // Exactly one of the three maps may be active, so a map left on beside the chosen one
        // fails here.
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(mgr.maps[static_cast<std::size_t>(m)]->ActiveSelf(), m == c.played);
        // At least two points are needed for the start and the finish to be different points.
        EXPECT_GE(mgr.currentPoints.size(), 2u);
        EXPECT_TRUE(mgr.currentPoints.back()->ended);
        EXPECT_EQ(State("mode"), "Run");
        EXPECT_EQ(State("SavePoint"), "0");
        EXPECT_EQ(State("ReviveCount"), "3");
        EXPECT_EQ(State("progress"), "0");
        // The fall limit hangs 50 units below the current save point, so a start at height 12
        // would give -38.
        EXPECT_EQ(mgr.Limit_Y(), PointAt(0).y - 50.0f);
        const glm::vec3 at = Player().Object().Position();
        EXPECT_NEAR(at.x, PointAt(0).x, 0.5f);
        EXPECT_NEAR(at.z, PointAt(0).z, 0.5f);
        Reach(static_cast<int>(mgr.currentPoints.size()) - 1);
        EXPECT_EQ(State("popup"), "WIN") << "the finish of every course wins";
    }
}

TEST_F(RunCourse, SavePointsMoveTheProgressAndTheLimitAndTheFinishWins) {
    RunMgr& mgr = Course(0);
    const int last = static_cast<int>(mgr.currentPoints.size()) - 1;
    // Jumps straight from point 0 to point 3: progress takes the index of the point touched,
    // without needing 1 and 2 first.
    Reach(3);
    EXPECT_EQ(DataMgr::SavePoint, 3);
    EXPECT_FALSE(mgr.currentPoints[3]->Object().ActiveSelf()) << "a reached point hides";
    // The divisor is the last index, not the number of points: with 9 points, standing at 3 gives
    // 3/8 = 0.375.
    EXPECT_FLOAT_EQ(mgr.Progress(), 3.0f / static_cast<float>(last));
    EXPECT_EQ(mgr.Limit_Y(), PointAt(3).y - 50.0f) << "a later point raises the limit";
    // The result is dropped on purpose: this clears the notices gathered so far, so the comparison
    // below sees just the one from the finish.
    Notices();
    Reach(last);
    EXPECT_EQ(State("popup"), "WIN");
    EXPECT_EQ(State("paused"), "true");
    EXPECT_EQ(State("won"), "true");
    EXPECT_EQ(DataMgr::SavePoint, 3) << "the finish is no save point";
    EXPECT_EQ(Notices(), std::vector<int>{3});
    Press("Next");
    EXPECT_EQ(DataMgr::NextScene, "ChooseScene");
}

TEST_F(RunCourse, AFallRevivesFreeThriceThenByCoinThenByAdvert) {
    RunMgr& mgr = Course(1);
    Reach(2);
    // One coin is held from the start, so the loop also proves that the coin button stays hidden
    // while free revives remain.
    DataMgr::SetReviveCoinCount(1);
    // The label shows the revives left before this one is spent: 3/3 at the first fall, 1/3 at the
    // third.
    for (int free = 3; free >= 1; --free) {
        Fall();
        EXPECT_TRUE(Player().Dead);
        EXPECT_EQ(State("popup"), "FAIL");
        EXPECT_EQ(State("paused"), "true");
        EXPECT_EQ(TextOf("ReviveCountText"), "复活 (" + std::to_string(free) + "/3)");
        EXPECT_TRUE(Shown("ReviveFree"));
        EXPECT_FALSE(Shown("RevivoCoin"));
        EXPECT_FALSE(Shown("ReviveReward"));
        Press("ReviveFree");
        EXPECT_FALSE(Player().Dead);
        EXPECT_EQ(State("popup"), "NONE");
        EXPECT_NEAR(Player().Object().Position().z, PointAt(2).z, 0.5f) << "at the save point";
    }
    // The fourth fall is the first with no free revive left, so the offer switches to the single
    // coin.
    Fall();
    EXPECT_EQ(TextOf("ReviveCountText"), "复活 (0/3)");
    EXPECT_EQ(TextOf("ReviveCoinText"), "1");
    EXPECT_FALSE(Shown("ReviveFree"));
    EXPECT_TRUE(Shown("RevivoCoin"));
    EXPECT_FALSE(Shown("ReviveReward"));
    Press("RevivoCoin");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
    EXPECT_FALSE(Player().Dead);
    Fall();
    EXPECT_FALSE(Shown("ReviveFree"));
    EXPECT_FALSE(Shown("RevivoCoin"));
    EXPECT_TRUE(Shown("ReviveReward")) << "no coins left: only the advert";
    // The refusal comes first: the player stays dead and the offer stays usable, so the same
    // button can be pressed again once adverts are granted.
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("ReviveReward");
    EXPECT_TRUE(Player().Dead) << "a refused advert grants nothing";
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("ReviveReward");
    EXPECT_FALSE(Player().Dead);
    EXPECT_EQ(State("paused"), "false");
    (void)mgr;
}

TEST_F(RunCourse, TheOfferNeverShowsTheHeldGunAndTheRewardsGrant) {
    Course(2);
    Press("Continue");
    Weapon* held = Player().GetWeapon(3);
    ASSERT_NE(held, nullptr);
    // Puts the gun under test in hand first, because the offer is drawn against the weapon
    // currently held.
    Character::SetMainWeapon(held);
    RunCanvas& canvas = *RunCanvas::Instance();
    random->Script({3, 3, 3, 0});  // 1..5 gives 3, the redraws from 0..5 give 3, 3, then 0
    canvas.SetWeaponReward();
    EXPECT_EQ(canvas.weaponIndex, 0);
    // 4 differs from the held 3, so the first draw stands and one scripted number is enough.
    random->Script({4});
    canvas.SetWeaponReward();
    ASSERT_EQ(canvas.weaponIndex, 4);
    random->Script({4, 4, 2});  // the new offer: 4 is now in hand, so it is drawn again
    Press("WeaponReward");
    EXPECT_EQ(Character::MainWeapon()->id, 4);
    EXPECT_EQ(canvas.weaponIndex, 2) << "a new offer, not the gun now held";
    const engine::GameObject* offer = Find("WeaponOffer");
    ASSERT_NE(offer, nullptr);
    const engine::UiImage* picture = offer->Get<engine::UiImage>();
    ASSERT_NE(picture, nullptr);
    // The picture must follow the redrawn index 2, not the 4 that was just taken.
    EXPECT_EQ(picture->picture, "UI/classic/weapon_2.png");
    // Lowered to 2 first, so that reading 10 afterwards can only come from the refill.
    Character::SetEnergy(2.0f);
    Press("EnergyReward");
    EXPECT_EQ(Character::Energy(), 10.0f);
    EXPECT_EQ(State("message"), "喷气背包能量已充满");
}

TEST_F(RunCourse, PanelsNoticesAndWaysOut) {
    Course(0);
    // With the guide done the course opens on the tips, which must be closed before the settings
    // are tried.
    Press("Continue");
    Notices();
    Press("Setting");
    EXPECT_EQ(State("popup"), "SETTING");
    EXPECT_EQ(State("paused"), "false") << "the settings panel does not pause the course";
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_EQ(Notices(), std::vector<int>{4});
    Press("SettingClose");
    EXPECT_TRUE(Shown("Controls"));
    const struct {
        const char* button;
        const char* scene;
        MAIN_VIEW view;
    } cases[] = {{"ModeStar", "ChooseScene", MAIN_VIEW::STAR},
                 {"ModeGame", "ChooseScene", MAIN_VIEW::MAP},
                 {"Retry", "Run", MAIN_VIEW::MAIN}};
    for (const auto& c : cases) {
        // Reset for each case, so a view left by the previous button cannot satisfy the check; for
        // Retry it shows that the view stays MAIN.
        DataMgr::MainView = MAIN_VIEW::MAIN;
        Course(0);
        RunMgr& mgr = Mgr();
        // Reaching the finish opens the win panel, from which the button is pressed.
        Reach(static_cast<int>(mgr.currentPoints.size()) - 1);
        Press(c.button);
        EXPECT_EQ(DataMgr::NextScene, c.scene) << c.button;
        EXPECT_EQ(DataMgr::MainView, c.view) << c.button;
    }
}

TEST_F(RunCourse, MonsterZonesSpawnAtStartAndFightWhileThePlayerIsInside) {
    Course(0);
    RunMonsters* zone = FirstZone();
    ASSERT_NE(zone, nullptr) << "no monster zone with monsters";
    for (const auto& monster : zone->monsters)
        EXPECT_FALSE(monster->fighting);
    // The zone's own position lies inside it; the frames stepped next let the physics report the
    // entry.
    Player().Teleport(zone->Object().Position());
    frames.Step(3);
    for (const auto& monster : zone->monsters)
        EXPECT_TRUE(monster->fighting);
    // Three seconds give the monsters time to pick a target and leave IDLE.
    RunSeconds(3.0);
    for (const auto& monster : zone->monsters) {
        EXPECT_EQ(monster->target.Get(), &Player().Object())
            << "a zone's monsters go for the player";
        EXPECT_NE(monster->state, ITEM_STATE::IDLE);
    }
    // The start point lies outside the zone, so going back there must end the fight for every
    // monster.
    Player().Teleport(PointAt(0));
    frames.Step(3);
    for (const auto& monster : zone->monsters)
        EXPECT_FALSE(monster->fighting);
    // A recycled monster leaves its zone's list.
    const std::size_t before = zone->monsters.size();
    zone->monsters.front()->Hurt({}, 9999.0f);
    // Waits slightly longer than the recycle delay, since the monster leaves the list on being
    // recycled, not at the moment it dies.
    RunSeconds(SandboxItem::kRecycleDelay + 0.2);
    EXPECT_EQ(zone->monsters.size(), before - 1);
}

TEST_F(RunCourse, ZoneMonstersThatReachThePlayerHurtItOncePerInterval) {
    Course(0);
    RunMonsters* zone = FirstZone();
    ASSERT_NE(zone, nullptr) << "no monster zone with monsters";
    // One monster alone, so the hits can be counted.
    SandboxItem& monster = AloneIn(*zone);
    Player().Teleport(zone->Object().Position());
    RunSeconds(4.0);
    // Turns lost health into a number of hits. Damage counts in whole points, so 7.6 takes 7 a
    // hit, and a loss of 21 means 3 hits.
    const float hits = (Player().healthMax - Player().health) / std::floor(monster.damage);
    EXPECT_GE(hits, 1.0f) << "the monster never hurt the player";
    // The extra 1 allows for a blow right at the start: with an interval of 2 seconds, hits at 0,
    // 2 and 4 make 3 within the 4 seconds.
    EXPECT_LE(hits, 4.0 / monster.interval + 1.0) << "more than one hit an interval";
}

TEST_F(RunCourse, ZoneMonstersPlayTheirStanceAndBlowClipsWithoutWarnings) {
    Course(0);
    RunMonsters* zone = FirstZone();
    ASSERT_NE(zone, nullptr) << "no monster zone with monsters";
    SandboxItem& monster = AloneIn(*zone);
    engine::AnimatorComponent* animator = monster.animatorCom.Get();
    ASSERT_NE(animator, nullptr) << "a Run monster has no animator";
    Player().Teleport(zone->Object().Position());
    std::set<std::string> seen;
    // Four seconds at 60 frames each, sampled after every frame so that a short blow clip is not
    // missed between two looks.
    for (int i = 0; i < 60 * 4; ++i) {
        frames.Step();
        seen.emplace(animator->Live().CurrentState());
    }
    EXPECT_TRUE(seen.contains("Run"));
    EXPECT_TRUE(seen.contains("attack0")) << "no blow shown";
    EXPECT_TRUE(seen.contains("Fight")) << "the blow never went back to the stance";
    EXPECT_FALSE(LogHas(log, engine::LogLevel::Warning, "Animator parameter not found"));
}

TEST_F(RunCourse, TheGuideWalksStickJumpAndShoot) {
    // Passing false stores the guide as not done, so the course opens on its first step instead of
    // the tips.
    Course(0, false);
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(State("mask"), "true");
    EXPECT_EQ(State("guide"), "0");
    EXPECT_TRUE(Shown("GuideTip0"));
    const engine::HoleMask* mask = RunGuides::Instance()->mask.Get();
    EXPECT_EQ(mask->target.Get(), Find("MoveStick")->Get<engine::UiRect>());
    EXPECT_TRUE(Mgr().GuideShowing()) << "no movement while a step shows";
    EXPECT_FALSE(ui.Click("Jump_Btn")) << "the mask lets only the stick through";
    // Calls the guide directly, past the mask, to show that it also ignores a control that does
    // not belong to the current step.
    RunGuides::Instance()->GuideClick("Jump_Btn");  // a step's control out of turn
    EXPECT_EQ(State("guide"), "0");
    Press("MoveStick");
    EXPECT_EQ(State("guide"), "1");
    EXPECT_EQ(mask->target.Get(), Find("Jump_Btn")->Get<engine::UiRect>());
    Press("Jump_Btn");
    // -1 means that no step is showing: the shoot step waits until the player reaches the guide's
    // save point.
    EXPECT_EQ(State("guide"), "-1");
    EXPECT_EQ(State("mask"), "false");
    EXPECT_FALSE(Shown("GuideTip1"));
    EXPECT_FALSE(Mgr().GuideShowing());
    int guidePoint = -1;
    for (const auto& point : Mgr().currentPoints) {
        if (point->guide) guidePoint = point->index;
    }
    // Rules out both -1, no guide point found, and 0, where the player already stands at the
    // start.
    ASSERT_GT(guidePoint, 0);
    Reach(guidePoint);
    EXPECT_EQ(State("guide"), "2");
    EXPECT_EQ(mask->target.Get(), Find("Shoot_Btn")->Get<engine::UiRect>());
    Mgr().GuideShootClicked();  // the look pad's shoot press while a step shows
    frames.Step();
    // This is the same setting Course writes, so finishing the last step is what makes later loads
    // skip the guide.
    EXPECT_EQ(settings->GetInt("RunGuide", 0), 1);
    EXPECT_EQ(State("popup"), "TIPS");
    EXPECT_EQ(State("mask"), "false");
}

TEST_F(RunCourse, WithTheGuideDoneTheCourseOpensOnTheTipsWithoutAMask) {
    Course(1, true);
    EXPECT_EQ(State("popup"), "TIPS");
    EXPECT_EQ(State("mask"), "false");
    EXPECT_EQ(State("guide"), "-1");
    EXPECT_FALSE(Mgr().GuideShowing());
    Press("Continue");
    EXPECT_EQ(State("popup"), "NONE");
}

}  // namespace
}  // namespace Classic::testing
