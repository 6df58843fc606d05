// The jump button of every mode that shows one: a jet pack with its sound and a fuel gauge that
// follows Energy, on the scene's real character.

#include "ClassicFixture.h"
#include "classic/Character.h"
#include "classic/EnergyTool.h"
#include "classic/battle/BattleMgr.h"
#include "classic/star/StarMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

// Loads four mode scenes in turn and checks that each one's jump button carries an EnergyTool with
// a visible gauge and a looping sound. Pressing the tool must start the sound and burn fuel, and
// releasing it must stop the sound. Character, StarMgr and BattleMgr keep static state that
// outlives a scene, so it is reset around the test and again before each load.
class EnergyToolTest : public ClassicFixture {
protected:
    EnergyToolTest() { ResetAll(); }
    ~EnergyToolTest() override { ResetAll(); }
    static void ResetAll() {
        Character::ResetStatics();
        StarMgr::ResetStatics();
        BattleMgr::ResetStatics();
    }
};

TEST_F(EnergyToolTest, EveryJumpButtonFliesWithTheJetpackSoundAndAFuelGauge) {
    DataMgr::SetVolume(80);
    settings->SetInt("Guide", 0);
    settings->SetInt("RunGuide", 1);
    struct Case {
        const char* scene;
        const char* start;  // the button that brings the controls up, if any
    };
    for (const auto [scene, start] : {Case{"Game", nullptr}, Case{"Star", "Continue"},
                                      Case{"Battle", nullptr}, Case{"Run", "Continue"}}) {
        ResetAll();
        DataMgr::BattleTeamIndex = 0;
        engine.Scenes().LoadNow(scene);
        frames.Step(2);
        if (start != nullptr) Press(start);
        frames.Step();
        engine::GameObject* button = engine.FindObject("Jump_Btn");
        // An ASSERT leaves the whole test, not just this pass of the loop, so the scenes after a
        // failing one are not tried.
        ASSERT_NE(button, nullptr) << scene;
        EnergyTool* tool = button->Get<EnergyTool>();
        ASSERT_NE(tool, nullptr) << scene;
        engine::UiImage* gauge = tool->fill.Get();
        ASSERT_NE(gauge, nullptr) << scene << ": no fuel gauge";
        EXPECT_TRUE(gauge->Object().ActiveInHierarchy()) << scene;
        engine::AudioPlayerComponent* sound = tool->audioSource.Get();
        ASSERT_NE(sound, nullptr) << scene << ": no jetpack sound";
        ASSERT_TRUE(sound->Player().Clip().has_value()) << scene;
        EXPECT_TRUE(sound->Player().Loop()) << scene;

        // A known starting amount makes the reading below predictable: 5 less one second's burn of
        // 1 leaves 4, and the gauge shows 4 / 10 = 0.4. The tolerance of 0.02 allows for 0.2 of
        // fuel.
        Character::SetEnergy(5.0f);
        // Called on the tool itself, which stays pressed until Release, so fuel burns through the
        // whole second.
        tool->Press();
        ASSERT_TRUE(tool->used) << scene;
        EXPECT_TRUE(sound->Player().IsPlaying()) << scene;
        frames.RunFor(1.0);
        EXPECT_NEAR(gauge->FillAmount(), 0.4f, 0.02f) << scene << ": 1 of fuel a second";
        tool->Release();
        EXPECT_FALSE(sound->Player().IsPlaying()) << scene;
    }
}

}  // namespace
}  // namespace Classic::testing
