// The match guides through the real UI: a fresh install shows the intro once the city is shown,
// the overlay catches presses outside the highlighted control and passes the one inside, the
// hammer swing, the weapon button, the box button, a box entry, the box's close button and the
// place shot advance it, and the end stores the flag; Burst's closing panel comes after its last
// step and its button ends the guide; a returning player ("CityGuided" 0) sees none of it.

#include <gtest/gtest.h>

#include <string>

#include "CityWorldFixture.h"
#include "city/NewGuideMgr.h"
#include "city/Player.h"
#include "city/PlayerController.h"

namespace Tarnok::testing {
namespace {

class CityGuide : public CityWorld {
protected:
    int Stored(const char* key = "CityGuided") {
        const engine::Settings* store = engine.Service<engine::Settings>();
        return store != nullptr ? store->GetInt(key, 1) : -99;
    }
    /// Clicks `button` and checks that the guide moved on to `step`.
    void Advance(const char* button, const char* step) {
        ASSERT_TRUE(ui.Click(button)) << button << ": " << ui.LastProblem();
        frames.Step();
        EXPECT_EQ(State("guide.step"), step) << button;
    }
    /// The box steps both guides share: open it, choose the paper figure, close it and place it
    /// with the gravity tool's shot; `first` is the box step's index.
    void BoxSteps(int first) {
        EXPECT_FALSE(ui.Click("Paper_Kid")) << "the box is still shut";
        Advance("boxBtn", std::to_string(first + 1).c_str());
        EXPECT_NE(State("views").find("BoxView"), std::string::npos) << State("views");
        EXPECT_FALSE(ui.Click("BoxCloseBtn")) << "the entry first: the rest is under the mask";
        Advance("Paper_Kid", std::to_string(first + 2).c_str());
        Advance("BoxCloseBtn", std::to_string(first + 3).c_str());
        EXPECT_EQ(State("views").find("BoxView"), std::string::npos) << State("views");
        frames.RunFor(0.6);  // the gravity tool comes up
        ASSERT_EQ(State("player.weapon"), "Gravity");
        ASSERT_TRUE(ui.PointerDown("AttackEvent")) << ui.LastProblem();
        frames.Step();
        ASSERT_TRUE(ui.PointerUp("AttackEvent")) << ui.LastProblem();
        ASSERT_TRUE(frames.StepUntil([this] { return State("units.papers") == "1"; }, 60))
            << "the place shot puts the paper figure down";
    }
};

TEST_F(CityGuide, AFreshInstallPlaysTheGuideToItsEndThroughTheRealButtons) {
    engine::Settings* store = engine.Service<engine::Settings>();
    ASSERT_NE(store, nullptr);
    store->SetInt("CityGuided", 1);
    LoadCity();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "引导状态：True"));
    EXPECT_EQ(State("guide.active"), "true");
    EXPECT_EQ(State("guide.intro"), "true");
    EXPECT_FALSE(ui.Click("NextWeapon")) << "the intro covers the whole HUD";
    EXPECT_NE(ui.LastProblem().find("guideStart"), std::string::npos) << ui.LastProblem();
    ASSERT_TRUE(ui.Click("GuideStart")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("guide.intro"), "false");
    EXPECT_EQ(State("guide.step"), "0");
    // Controls the player panel shows on its notices stay as the HUD had them: no TNT waits,
    // and the hammer aims no grab.
    const auto onNoticeHidden = [this](const char* when) {
        EXPECT_EQ(engine.FindObject("Ignite"), nullptr) << when;
        EXPECT_EQ(engine.FindObject("TakeObj"), nullptr) << when;
    };
    onNoticeHidden("step 0");
    // Step 0: only the fire button is reachable.
    EXPECT_FALSE(ui.Click("NextWeapon"));
    EXPECT_NE(ui.LastProblem().find("GuideMask"), std::string::npos) << ui.LastProblem();
    ASSERT_TRUE(ui.PointerDown("AttackEvent")) << ui.LastProblem();
    ASSERT_TRUE(frames.StepUntil([this] { return State("guide.step") == "1"; }, 120))
        << "a hammer swing advances the guide";
    // The step hides the fire button under the finger: hiding it let go of the fire.
    ui.Cancel(0);
    EXPECT_FALSE(Player::Instance()->attacking);
    // Step 1: no ray blocking, and only the weapon button shows.
    EXPECT_EQ(engine.FindObject("AttackEvent"), nullptr);
    EXPECT_TRUE(NewGuideMgr::MoveDisabled);
    Advance("NextWeapon", "2");
    EXPECT_EQ(State("player.weapon"), "Ak");
    EXPECT_FALSE(NewGuideMgr::MoveDisabled);
    EXPECT_NE(engine.FindObject("AttackEvent"), nullptr) << "the HUD is back for the box";
    onNoticeHidden("step 2, every control shown");
    EXPECT_EQ(Stored(), 1) << "not done yet";
    BoxSteps(2);
    EXPECT_EQ(State("guide.active"), "false");
    EXPECT_FALSE(NewGuideMgr::MoveDisabled);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(engine.FindObject("GuideMask"), nullptr);
    EXPECT_EQ(engine.FindObject("Ignite"), nullptr) << "the end leaves the detonator hidden";
    EXPECT_NE(engine.FindObject("NextWeapon"), nullptr);
}

TEST_F(CityGuide, BurstsGuideTurnsToTheBossAndEndsThroughItsClosingPanelAfterTheLastStep) {
    engine::Settings* store = engine.Service<engine::Settings>();
    ASSERT_NE(store, nullptr);
    store->SetInt("BurstGuided", 1);
    const int cityBefore = Stored("CityGuided");
    LoadMatch("Burst");
    EXPECT_EQ(State("guide.active"), "true");
    ASSERT_EQ(State("guide.intro"), "true");
    const PlayerController* look = Player::Instance()->controller.Get();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->angle_H, -30.0f);
    EXPECT_FLOAT_EQ(look->angle_V, 7.0f);
    ASSERT_TRUE(ui.Click("GuideStart")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("guide.step"), "0");
    EXPECT_FALSE(ui.Click("boxBtn")) << "the weapon button first";
    Advance("NextWeapon", "1");
    BoxSteps(1);
    // Past the last step: the closing panel, still guided and not stored.
    EXPECT_EQ(State("guide.step"), "5");
    EXPECT_EQ(State("guide.active"), "true");
    EXPECT_NE(engine.FindObject("guideEnd"), nullptr);
    EXPECT_EQ(engine.FindObject("GuideMask"), nullptr);
    EXPECT_EQ(Stored("BurstGuided"), 1);
    ASSERT_TRUE(ui.Click("GuideEndBtn")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("guide.active"), "false");
    EXPECT_EQ(engine.FindObject("guideEnd"), nullptr);
    EXPECT_EQ(engine.FindObject("Ignite"), nullptr) << "the end leaves the detonator hidden";
    EXPECT_EQ(Stored("BurstGuided"), 0);
    EXPECT_EQ(Stored("CityGuided"), cityBefore) << "the City guide is its own";
}

TEST_F(CityGuide, AReturningPlayerGetsNoIntroAndNextStepDoesNothingInEitherMode) {
    for (const char* scene : {"City", "Burst"}) {
        log.Clear();
        LoadMatch(scene);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "引导状态：False")) << scene;
        EXPECT_EQ(State("guide.active"), "false") << scene;
        EXPECT_EQ(engine.FindObject("guideStart"), nullptr) << scene;
        NewGuideMgr::Advance();
        EXPECT_EQ(State("guide.step"), "0") << scene;
        EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "引导：1")) << scene;
    }
}

}  // namespace
}  // namespace Tarnok::testing
