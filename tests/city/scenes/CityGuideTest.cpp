// The City guide through the real UI: a fresh install shows the intro once the city is shown,
// the overlay catches presses outside the highlighted control and passes the one inside, the
// hammer swing and the weapon button advance it, and the end stores the flag; a returning
// player ("CityGuided" 0) sees none of it.

#include <gtest/gtest.h>

#include "CityWorldFixture.h"
#include "city/NewGuideMgr.h"
#include "city/Player.h"

namespace Tarnok::testing {
namespace {

class CityGuide : public CityWorld {
protected:
    int Stored() {
        const engine::Settings* store = engine.Service<engine::Settings>();
        return store != nullptr ? store->GetInt("CityGuided", 1) : -99;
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
    ASSERT_TRUE(ui.Click("NextWeapon")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("guide.active"), "false");
    EXPECT_FALSE(NewGuideMgr::MoveDisabled);
    EXPECT_EQ(Stored(), 0);
    EXPECT_NE(engine.FindObject("AttackEvent"), nullptr) << "the HUD is back";
    EXPECT_EQ(engine.FindObject("GuideMask"), nullptr);
    EXPECT_EQ(State("player.weapon"), "Ak");
}

TEST_F(CityGuide, AReturningPlayerGetsNoIntroAndNextStepDoesNothing) {
    LoadCity();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "引导状态：False"));
    EXPECT_EQ(State("guide.active"), "false");
    EXPECT_EQ(engine.FindObject("guideStart"), nullptr);
    NewGuideMgr::Advance();
    EXPECT_EQ(State("guide.step"), "0");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "引导：1"));
}

}  // namespace
}  // namespace Tarnok::testing
