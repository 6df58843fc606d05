// The Invade scene as a player works it before the fight: the set-up of designed and generated
// levels, placing through taps on the field (budget, then limit), what a tap or a drag does
// elsewhere, delete mode and its refund, the start, the buttons by state and the guide's path.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "InvadeFixture.h"
#include "classic/invade/InvadeUIItem.h"
#include "classic/invade/PlacingJoystick.h"
#include "engine/core/GameObject.h"

namespace Classic::testing {
namespace {

// Covers the scene around the fight: what a level shows when it opens, how taps place or delete
// units, which buttons each state offers, and what the result panel does. Tests act through Level,
// Press, PlaceAt and TapField and check the report, the visible widgets and the manager's lists.
// The order of steps matters: a unit must be chosen before a tap places it, and Start is refused
// until one stands on the field. The result panel is opened directly through Show_Result, so its
// tests need no fight.
class InvadeScene : public InvadeFixture {};

TEST_F(InvadeScene, TheFirstLevelOpensReadyWithItsFormationAndTwoButtons) {
    InvadeMgr& mgr = Level(0);
    EXPECT_EQ(State("mode"), "Invade");
    EXPECT_EQ(State("state"), "READY");
    EXPECT_EQ(State("popup"), "READY");
    EXPECT_EQ(State("Budget_Max"), "30");
    EXPECT_EQ(State("Number_Max"), "3");
    EXPECT_EQ(TextOf("BudgetText"), "0 / 30");
    EXPECT_EQ(TextOf("NumberText"), "0 / 3");
    EXPECT_TRUE(Shown("Human0"));
    EXPECT_TRUE(Shown("Human1"));
    EXPECT_FALSE(Shown("Human2"));
    EXPECT_FALSE(Shown("MonsterButtons"));
    // The blocker covers the opposing half while units are placed; the health bar waits for the
    // fight.
    EXPECT_TRUE(Shown("Blocker"));
    EXPECT_FALSE(Shown("HealthBar"));
    ASSERT_EQ(mgr.layoutEnemies.size(), 1u);
    const InvadeItem& imp = *mgr.layoutEnemies[0];
    EXPECT_EQ(imp.type_Item, INVADE_TYPE::ENEMY);
    EXPECT_EQ(imp.Object().Tag(), "Enemy");
    // A row with a single unit uses the single slot, here that of row 0.
    EXPECT_EQ(imp.Object().Position(), glm::vec3(-5, 18.5f, -5));
}

TEST_F(InvadeScene, OutOfRangeLevelIndexesPlayTheNearestLevel) {
    // Indexes are asked 0-based and reported 1-based: -1 is clamped to index 0 and shown as 1,
    // while 90 and 1000 become index 89 and are shown as 90.
    const struct {
        int asked;
        int level;
        const char* budget;
    } cases[] = {{-1, 1, "30"}, {90, 90, "780"}, {1000, 90, "780"}};
    for (const auto& c : cases) {
        Level(c.asked);
        EXPECT_EQ(State("level"), std::to_string(c.level)) << c.asked;
        EXPECT_EQ(State("Budget_Max"), c.budget) << c.asked;
        // The clamped index is also written back, so later readers get the level really played.
        EXPECT_EQ(DataMgr::InvadeLevelIndex, c.level - 1) << c.asked;
    }
}

TEST_F(InvadeScene, GeneratedLevelsSetTheSideAndButtons) {
    InvadeMgr& mgr = Level(14);
    EXPECT_EQ(State("side"), "ENEMY");
    EXPECT_TRUE(Shown("Monster6"));
    EXPECT_FALSE(Shown("Monster7"));
    EXPECT_FALSE(Shown("HumanButtons"));
    // One unit in each of three rows. The tag follows the unit's kind and not who owns it: humans
    // are "Allies" even when they are the formation the player fights.
    ASSERT_EQ(mgr.layoutEnemies.size(), 3u);
    for (const auto& unit : mgr.layoutEnemies)
        EXPECT_EQ(unit->Object().Tag(), "Allies");
    Level(19);
    EXPECT_EQ(State("side"), "HUMAN");
    EXPECT_TRUE(Shown("Human6"));
    EXPECT_FALSE(Shown("Human7"));
    // Two, two and one unit in the three rows make five. The report is used because the scene has
    // been loaded again since mgr was taken.
    EXPECT_EQ(State("enemies"), "5");
}

TEST_F(InvadeScene, ATapOnOurHalfPlacesTheChosenUnitTurnedAround) {
    InvadeMgr& mgr = Level(0);
    TapField(-5, 10);  // nothing chosen yet
    EXPECT_EQ(State("Number"), "0");
    PlaceAt(0, -5, 10);
    EXPECT_EQ(State("Number"), "1");
    EXPECT_EQ(State("Budget"), "10");
    EXPECT_EQ(TextOf("BudgetText"), "10 / 30");
    EXPECT_EQ(TextOf("NumberText"), "1 / 3");
    EXPECT_TRUE(Shown("Human0_Selected"));
    EXPECT_FALSE(Shown("Human1_Selected"));
    ASSERT_EQ(mgr.places.size(), 1u);
    const engine::GameObject& unit = mgr.places[0]->Object();
    EXPECT_EQ(unit.Tag(), "Allies");
    // The tap goes from world to screen and back through the camera ray, so the spot is only close
    // to the one asked for.
    EXPECT_NEAR(unit.Position().x, -5.0f, 0.3f);
    EXPECT_NEAR(unit.Position().z, 10.0f, 0.3f);
    // Turned 180 degrees about the vertical: it faces the formation (-z).
    EXPECT_NEAR(unit.Forward().z, -1.0f, 1e-4f);
}

TEST_F(InvadeScene, PlacingChecksTheBudgetFirstThenTheLimit) {
    // Level 1: budget 50, limit 4; recruits cost 10, riflemen 15.
    Level(1);
    PlaceAt(2, -10, 8);
    PlaceAt(2, -6, 8);
    PlaceAt(2, -2, 8);  // 45 of 50
    EXPECT_EQ(State("Budget"), "45");
    PlaceAt(2, 2, 8);  // 60 > 50, and 3 < 4: the budget refuses
    EXPECT_EQ(State("message"), "超出当前预算");
    EXPECT_EQ(State("Number"), "3");
    // A refusal message goes away after about two seconds, so this waits just past that.
    RunSeconds(2.1);
    EXPECT_EQ(State("message"), "");
    PlaceAt(0, 2, 8);  // 55 > 50 again
    EXPECT_EQ(State("message"), "超出当前预算");

    // Level 0: budget 30, limit 3; three recruits fill the limit with budget to spare... and a
    // fourth is refused by the limit; with both exceeded the budget text wins.
    Level(0);
    PlaceAt(0, -8, 8);
    PlaceAt(0, -4, 8);
    // This is button 1, whose unit also costs 10, so the side now stands at 30 of 30 and 3 of 3.
    PlaceAt(1, 0, 8);
    EXPECT_EQ(State("Budget"), "30");
    EXPECT_EQ(State("Number"), "3");
    // A fourth unit breaks both rules, 40 over 30 and 4 over 3, and the message shows that the
    // budget is checked first.
    PlaceAt(0, 4, 8);
    EXPECT_EQ(State("message"), "超出当前预算");
    // With the budget raised, 40 fits and only the limit can refuse. The recruit is still chosen,
    // so a plain tap is enough.
    InvadeMgr::Budget_Max = 100;
    TapField(4, 8);
    EXPECT_EQ(State("message"), "超出当前数量限制");
    EXPECT_EQ(State("Number"), "3");
}

TEST_F(InvadeScene, TapsOffTheGroundAndOnTheOpposingHalfPlaceNothing) {
    Level(0);
    // A unit is chosen first, so the taps fail for where they land and not for want of a choice.
    Press("Human0");
    ui.Tap({960, 1040});  // the sky, above the field
    frames.Step();
    TapField(-5, -20);  // under the blocker
    EXPECT_EQ(State("Number"), "0");
    Press("Start");
    // Start with an empty side only shows a message and leaves the state alone.
    EXPECT_EQ(State("message"), "放置任意单位后开始");
    EXPECT_EQ(State("state"), "READY");
}

TEST_F(InvadeScene, ADragTurnsTheCameraAndNeverPlaces) {
    Level(0);
    Press("Human0");
    engine::GameObject* camera = Find("Main Camera");
    const glm::quat before = camera->Rotation();
    const glm::vec2 from = ScreenOf({-5, 18.5f, 10});
    // The drag starts where a tap would have placed a unit, so a count of 0 proves that the drag
    // was told apart from a tap.
    ui.PointerDown(from);
    for (int i = 1; i <= 10; ++i) {
        ui.Drag(from + glm::vec2(12.0f * static_cast<float>(i), 0));
        frames.Step();
    }
    ui.PointerUp();
    // Extra frames after the release would let a late placement show.
    frames.Step(10);
    EXPECT_EQ(State("Number"), "0");
    // For unit quaternions the absolute dot product is 1 when the rotations are equal, as q and -q
    // are the same turn. Below 0.9999 the camera has turned by more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, camera->Rotation())), 0.9999f);
    // The drag input: unit length beyond 10 pixels, a tenth below, nothing under 1.
    EXPECT_EQ(PlacingJoystick::InputFor({30, 40}), glm::vec2(0.6f, 0.8f));
    EXPECT_EQ(PlacingJoystick::InputFor({5, 0}), glm::vec2(0.5f, 0));
    // This vector is about 0.71 long, under the 1 pixel floor, so it gives exactly zero.
    EXPECT_EQ(PlacingJoystick::InputFor({0.5f, 0.5f}), glm::vec2(0));
}

TEST_F(InvadeScene, DeleteModeRefundsTheUnitsOwnPriceAndSparesTheFormation) {
    InvadeMgr& mgr = Level(1);
    PlaceAt(2, -6, 8);  // 15
    PlaceAt(0, 0, 8);   // 10
    EXPECT_EQ(State("Budget"), "25");
    Press("Delete");
    EXPECT_EQ(State("state"), "DELETE");
    EXPECT_EQ(State("message"), "删除模式");
    // Three seconds outlast the life of a refusal message, which shows that this one is tied to
    // the mode.
    RunSeconds(3);
    EXPECT_EQ(State("message"), "删除模式");  // no time-out
    // The tap hits the unit that cost 15, so 25 falls to 10; refunding the other unit's price
    // would leave 15.
    TapField(-6, 8);
    EXPECT_EQ(State("Budget"), "10");
    EXPECT_EQ(State("Number"), "1");
    EXPECT_EQ(TextOf("BudgetText"), "10 / 50");
    // A formation unit is never deleted, even when handed over directly.
    engine::GameObject& foe = mgr.layoutEnemies[0]->Object();
    // The call skips the tap, so it is Deleted itself that has to turn the foe away, leaving
    // budget, count and unit as they were.
    mgr.Deleted(foe);
    EXPECT_EQ(State("Budget"), "10");
    EXPECT_EQ(State("Number"), "1");
    EXPECT_TRUE(foe.ActiveInHierarchy());
    // Choosing a unit leaves delete mode.
    Press("Human0");
    EXPECT_EQ(State("state"), "READY");
    EXPECT_EQ(State("message"), "");
    EXPECT_TRUE(Shown("Delete"));
}

TEST_F(InvadeScene, StartPauseResumeShowTheirButtons) {
    Level(0);
    PlaceAt(0, -5, 10);
    Press("Start");
    EXPECT_EQ(State("state"), "START");
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_TRUE(Shown("HealthBar"));
    EXPECT_FALSE(Shown("Blocker"));
    // The side's health is a share of its full health, so an unhurt side reports 1.
    EXPECT_EQ(State("sideHealth"), "1");
    const struct {
        const char* press;
        const char* state;
        bool pause, resume;
    } steps[] = {{"Pause", "PAUSE", false, true}, {"Resume", "START", true, false}};
    // Units can be deleted only before the fight, so the button is gone once it starts.
    EXPECT_FALSE(Shown("Delete"));
    for (const auto& s : steps) {
        Press(s.press);
        EXPECT_EQ(State("state"), s.state);
        EXPECT_EQ(Shown("Pause"), s.pause);
        EXPECT_EQ(Shown("Resume"), s.resume);
    }
    Press("Setting");
    EXPECT_EQ(State("popup"), "SETTING");
    // Opening the settings pauses the game, and closing them must lift that pause again.
    EXPECT_EQ(State("paused"), "true");
    EXPECT_EQ(Notices().back(), 4);
    // Moving the slider must reach the stored volume and its label at once, without a confirming
    // press.
    EXPECT_TRUE(ui.SetSlider("SoundSlider", 40));
    EXPECT_EQ(DataMgr::Volume(), 40);
    EXPECT_EQ(TextOf("SoundSlider_Value"), "40");
    Press("SettingClose");
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(State("paused"), "false");
}

TEST_F(InvadeScene, TheGuideWalksChooseTapDragAndStart) {
    Level(0, true);
    EXPECT_EQ(State("guide"), "0");
    EXPECT_TRUE(Shown("GuideMask"));
    // Click reports whether the press got through, so false here means that the mask swallowed it.
    EXPECT_FALSE(ui.Click("Start"));  // the mask lets only the first unit button through
    EXPECT_TRUE(ui.Click("Human0")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("guide"), "1");
    EXPECT_FALSE(Shown("GuideMask"));
    TapField(-5, 10);
    EXPECT_EQ(State("guide"), "2");
    // Step 2 ends as soon as a finger goes down on the field; no movement is needed.
    ui.PointerDown(ScreenOf({5, 18.5f, 2}));
    frames.Step();
    EXPECT_EQ(State("guide"), "3");
    // Drops the held touch, so that it neither ends as a tap nor gets in the way of the next
    // press.
    ui.Cancel();
    Press("Start");
    EXPECT_EQ(State("guide"), "-1");
    // Finishing the guide switches it off in the stored data too, not just on the screen.
    EXPECT_FALSE(DataMgr::InvadeGuide());
    Level(0, false);
    EXPECT_EQ(State("guide"), "-1");
}

}  // namespace
}  // namespace Classic::testing

namespace Classic::testing {
namespace {

TEST_F(InvadeScene, EveryButtonPlacesItsTemplateAtTheUnitsOwnPrice) {
    InvadeMgr& mgr = Level(0);
    const InvadeCanvas& canvas = *InvadeCanvas::Instance();
    // Minimum sizes keep the loops below from passing on empty lists.
    ASSERT_GE(canvas.enemies.size(), 12u);
    ASSERT_GE(canvas.humans.size(), 8u);
    for (const INVADE_TYPE kind : {INVADE_TYPE::ENEMY, INVADE_TYPE::HUMAN}) {
        const auto& buttons = kind == INVADE_TYPE::ENEMY ? canvas.enemies : canvas.humans;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const InvadeUIItem& button = *buttons[i];
            // A button and its template are matched by number alone, so list position, button
            // index and unit index must agree or a press would place the wrong unit.
            const engine::GameObject* original = mgr.TemplateOf(kind, static_cast<int>(i));
            ASSERT_NE(original, nullptr) << i;
            const InvadeItem* unit = original->Get<InvadeItem>();
            ASSERT_NE(unit, nullptr) << i;
            EXPECT_EQ(button.index, static_cast<int>(i));
            EXPECT_EQ(unit->index, button.index);
            // The price is held both by the button and by the unit, so a change to one must be
            // made to the other.
            EXPECT_EQ(unit->price, button.price) << original->Name();
            EXPECT_EQ(unit->type_Item, kind);
            EXPECT_EQ(original->Tag(), TagOf(kind));
            EXPECT_EQ(original->Layer(), kInvadeItemLayer);
        }
    }
    EXPECT_EQ(Find("Ground")->Layer(), kInvadeGroundLayer);
}

TEST_F(InvadeScene, TheResultButtonsHandOverToTheirScenes) {
    // Buttons that lead to ChooseScene also pick the view it opens on; Retry, ModeBattle and
    // ModeRun go straight to a game scene and leave the view at its reset value.
    const struct {
        const char* button;
        const char* next;
        MAIN_VIEW view;
    } cases[] = {
        {"Retry", "Invade", MAIN_VIEW::MAIN},
        {"Home", "ChooseScene", MAIN_VIEW::MAIN},
        {"Levels", "ChooseScene", MAIN_VIEW::INVADE},
        {"ModeStar", "ChooseScene", MAIN_VIEW::STAR},
        {"ModeSandbox", "ChooseScene", MAIN_VIEW::MAP},
        {"ModeBattle", "Battle", MAIN_VIEW::MAIN},
        {"ModeRun", "Run", MAIN_VIEW::MAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DataMgr::MainView = MAIN_VIEW::MAIN;
        // A value other than 0 makes it visible that ModeRun sets the map back to 0.
        DataMgr::RunMapIndex = 2;
        Level(3);
        InvadeCanvas::Instance()->Show_Result(false, 0);
        frames.Step();
        Press(c.button);
        EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
        EXPECT_EQ(DataMgr::NextScene, c.next);
        EXPECT_EQ(DataMgr::MainView, c.view);
        EXPECT_EQ(DataMgr::InvadeLevelIndex, 3);
        // The result pauses the game, so each button must clear the flag or the next scene would
        // start frozen.
        EXPECT_EQ(DataMgr::paused, false);
        if (std::string(c.button) == "ModeRun") {
            EXPECT_EQ(DataMgr::RunMapIndex, 0);
        }
    }
}

TEST_F(InvadeScene, TheResultStarsComeOneByOne) {
    Level(0);
    InvadeCanvas::Instance()->Show_Result(true, 3);
    // Stars are due at 0.1, 0.4 and 0.7 s, and each probe lies 0.05 s away from one. The last, at
    // 2 s, shows that the count stops at three.
    const struct {
        double at;  // real seconds since the result
        int shown;
    } steps[] = {{0.05, 0}, {0.15, 1}, {0.45, 2}, {0.75, 3}, {2.0, 3}};
    double now = 0.0;
    for (const auto& s : steps) {
        // Steps only the time since the last probe, rounded to whole frames: from 0.05 to 0.15 s
        // is 6 frames.
        frames.Step(static_cast<int>((s.at - now) * 60.0 + 0.5));
        now = s.at;
        EXPECT_EQ(State("starsShown"), std::to_string(s.shown)) << s.at;
    }
    EXPECT_TRUE(Shown("ResultStar3"));
    // A loss shows none.
    InvadeCanvas::Instance()->Show_Result(false, 2);
    // A second is long enough for two stars to appear, so none showing means that the loss ignores
    // the count passed in and clears those of the win before.
    frames.Step(60);
    EXPECT_FALSE(Shown("ResultStar1"));
    EXPECT_TRUE(Shown("FailTitle"));
}

}  // namespace
}  // namespace Classic::testing
