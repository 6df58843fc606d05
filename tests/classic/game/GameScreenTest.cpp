// The Game screen's rules through its named buttons: the death popup, the weapon offer, the
// rewards, erase, the scene changes, the pickups, the sandbox panel and the guide's steps.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "classic/Camera_Rotation.h"
#include "classic/Weapon.h"
#include "classic/game/GameSandboxLink.h"
#include "classic/game/HolderTrigger.h"
#include "classic/sandbox/SandboxUIItem.h"
#include "classic/sandbox/SandboxUIParent.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

// The two revive buttons exclude each other: a coin in stock shows "Revive", none shows the
// advert's "ReviveReward". Either way the popup closes and the character has the controls again.
TEST_F(GameFixture, DeathPopupOffersTheCoinReviveOnlyWithCoins) {
    struct Case {
        int coins;
        bool coinRevive;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        LoadGame();
        // Set before the popup opens, which is when the text and the choice of button are checked.
        DataMgr::SetReviveCoinCount(c.coins);
        Canvas().Open_Popup(GAME_POPUPS::DEATH);
        EXPECT_EQ(TextOf("ReviveCoinText"), std::to_string(c.coins));
        EXPECT_EQ(Shown("Revive"), c.coinRevive) << c.coins;
        EXPECT_EQ(Shown("ReviveReward"), !c.coinRevive) << c.coins;
        EXPECT_EQ(Notices(), std::vector<int>{3});
        Press(c.coinRevive ? "Revive" : "ReviveReward");
        // A coin revive costs exactly one, so 3 becomes 2 and 1 becomes 0; the advert revive
        // leaves the count at 0.
        EXPECT_EQ(DataMgr::ReviveCoinCount(), c.coinRevive ? c.coins - 1 : 0) << c.coins;
        EXPECT_EQ(State("popup"), "NONE");
        EXPECT_EQ(State("controls"), "CHARACTER");
    }
}

TEST_F(GameFixture, RefusedAdvertRevivesNothing) {
    LoadGame();
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Canvas().Open_Popup(GAME_POPUPS::DEATH);
    Press("ReviveReward");
    EXPECT_EQ(State("popup"), "DEATH");
    // A coin press without coins (a script, not the screen) is refused with a line.
    Canvas().Button_Click("Revive");
    // Still 0 and not -1: the coin must be checked before it is taken.
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "Revive without a revive coin"));
}

TEST_F(GameFixture, WeaponOfferNeverShowsTheGunInHand) {
    LoadGame();
    // The scripts below depend on gun 0 being in hand at the start.
    ASSERT_EQ(PlayerActor::Current()->MainWeaponId(), 0);
    // Three draws of 0 match the gun in hand and are thrown away; the fourth, 4, becomes the
    // offer. The script is set after LoadGame, so nothing drawn while the scene builds can use it
    // up.
    random->Script({0, 0, 0, 4});
    Canvas().SetWeaponReward();
    EXPECT_EQ(Canvas().weaponIndex, 4);
    EXPECT_EQ(Canvas().weaponImg->picture, "UI/classic/weapon_4.png");
    // Taking the offer equips it and draws a new one, never the new gun in hand.
    random->Script({4, 4, 2});
    // The offered gun must be equipped before the next draw: with 4 in hand both 4s are refused
    // and 2 is taken. Drawing first would compare with gun 0 and offer 4 again.
    Press("WeaponReward");
    EXPECT_EQ(PlayerActor::Current()->MainWeaponId(), 4);
    EXPECT_EQ(Canvas().weaponIndex, 2);
    // A source stuck on the gun in hand still ends, on another gun.
    random->Script(std::vector<double>(100, 2.0));
    PlayerActor::Current()->EquipMainWeapon(2);
    // All hundred scripted draws give the gun in hand, so redrawing alone never succeeds; the
    // search has to give up and settle on another gun by itself.
    Canvas().SetWeaponReward();
    EXPECT_NE(Canvas().weaponIndex, 2);
}

TEST_F(GameFixture, RewardsGrantJetpackAndTheTitanAndRefusedOnesNothing) {
    LoadGame();
    // A part-filled meter tells the two outcomes apart: a refusal leaves 3, a grant fills it to
    // 10.
    Character::SetEnergy(3);
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("EnergyReward");
    EXPECT_EQ(Character::Energy(), 3.0f);
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("EnergyReward");
    EXPECT_EQ(Character::Energy(), 10.0f);
    EXPECT_EQ(State("message"), "喷气背包能量已充满");

    // Switched on by hand, so the test does not depend on whether the start of the scene offered
    // it.
    Canvas().titan->SetActive(true);
    Press("Titan");
    EXPECT_FALSE(Shown("Titan"));
    // The titan is entry 0 of the allies. The reward places nothing itself; it selects the unit
    // for the placing gun.
    EXPECT_EQ(DataMgr::ItemType(), ITEM_TYPE::ALLIES);
    EXPECT_EQ(DataMgr::ItemIndex(), 0);
    EXPECT_EQ(State("message"), "可使用放置枪召唤强力队友");
    // Closing the panel with the titan chosen keeps its button hidden; another choice shows it.
    Press("Sandbox_Btn");
    Press("Close_Btn");
    EXPECT_FALSE(Shown("Titan"));
    // Any selection other than allies 0 will do; the titan button is decided again when the panel
    // closes.
    DataMgr::SetItemIndex(1);
    Press("Sandbox_Btn");
    Press("Close_Btn");
    EXPECT_TRUE(Shown("Titan"));
    // The test channel never offers the titan at start.
    Tarnok::Constant::Instance().isTest = true;
    // This call also decides about the titan button, which was showing a moment ago and must now
    // be hidden.
    Canvas().SetWeaponReward();
    EXPECT_FALSE(Shown("Titan"));
}

TEST_F(GameFixture, EraseIsFreeOncePerVisitThenNeedsAnAdvert) {
    LoadGame();
    // The one free erase is still there, so the advert badge stays hidden; using it brings the
    // count to 0 and the badge up.
    EXPECT_EQ(DataMgr::EraseCount(), 1);
    EXPECT_FALSE(Shown("EraseVideo"));
    Press("Erase");
    EXPECT_EQ(DataMgr::EraseCount(), 0);
    EXPECT_EQ(State("message"), "已清除所有单位");
    EXPECT_TRUE(Shown("EraseVideo"));
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("Erase");
    // This line belongs to the advert erase only: neither the free erase before nor the refused
    // one may have written it.
    EXPECT_FALSE(LogHas(log, engine::LogLevel::Info, "激励清除"));
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("Erase");
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Info, "激励清除"));
    // A new visit has its free erase back.
    LoadGame();
    // Loading the scene is what restores the free erase, not time or the granted advert.
    EXPECT_EQ(DataMgr::EraseCount(), 1);
}

TEST_F(GameFixture, SceneButtonsGoThroughLoading) {
    struct Case {
        const char* popupButton;
        const char* press;
        const char* next;
        MAIN_VIEW view;
    };
    // Home and ModeStar lead to the same scene, so only MainView tells them apart.
    for (const Case c : {Case{"Setting", "Retry", "Game", MAIN_VIEW::MAIN},
                         Case{"Setting", "Home", "ChooseScene", MAIN_VIEW::MAIN},
                         Case{"Setting", "ModeRun", "Run", MAIN_VIEW::MAIN},
                         Case{"Setting", "ModeStar", "ChooseScene", MAIN_VIEW::STAR}}) {
        // Reset for each case, so the values checked below come from this case's press and not
        // from the one before.
        DataMgr::ResetHandOver();
        LoadGame();
        Press(c.popupButton);
        EXPECT_EQ(State("popup"), "SETTING");
        Press(c.press);
        // One frame only: Loading is checked as the active scene while NextScene still names where
        // it leads.
        frames.Step();
        EXPECT_EQ(engine.Scenes().ActiveName(), "Loading") << c.press;
        EXPECT_EQ(DataMgr::NextScene, c.next) << c.press;
        EXPECT_EQ(DataMgr::MainView, c.view) << c.press;
    }
}

TEST_F(GameFixture, PickupsApplyTheirKindAndComeBack) {
    LoadGame();
    struct Case {
        HOLDER_TYPE type;
        int health;  // before
        int healthAfter;
        double back;
    };
    // A medkit gives 10 and stops at 100: 95 becomes 100, 60 becomes 70. The allies pickup takes
    // 40 s to return, the others 30.
    for (const Case c :
         {Case{HOLDER_TYPE::MEDKIT, 95, 100, 30}, Case{HOLDER_TYPE::MEDKIT, 60, 70, 30},
          Case{HOLDER_TYPE::WEAPON, 100, 100, 30}, Case{HOLDER_TYPE::JETPACK, 100, 100, 30},
          Case{HOLDER_TYPE::ENERGY, 100, 100, 30}, Case{HOLDER_TYPE::ALLIES, 100, 100, 40}}) {
        engine::GameObject* object = engine.CreateObject("TestPickup");
        HolderTrigger* pickup = object->Add<HolderTrigger>();
        pickup->type = c.type;
        pickup->weaponID = 3;
        // One frame for the new component to start before it is used.
        frames.Step();
        PlayerActor::Current()->SetHealth(c.health);
        // Both meters are emptied, so a pickup that fills the wrong one, or both, fails below.
        Character::SetEnergy(0);
        Character::SetEnergy_Paper(0);
        // Called directly, so neither the character's position nor a dialog has a part in the
        // result.
        pickup->Pickup();
        EXPECT_EQ(PlayerActor::Current()->Health(), c.healthAfter);
        if (c.type == HOLDER_TYPE::WEAPON) {
            EXPECT_EQ(PlayerActor::Current()->MainWeaponId(), 3);
        }
        EXPECT_EQ(Character::Energy(), c.type == HOLDER_TYPE::JETPACK ? 10.0f : 0.0f);
        EXPECT_EQ(Character::Energy_Paper(), c.type == HOLDER_TYPE::ENERGY ? 10.0f : 0.0f);
        EXPECT_FALSE(pickup->Shown());
        // Looked at 0.1 s before the return time and 0.1 s after it, so for 30 s at 29.9 and 30.1.
        frames.RunFor(c.back - 0.1);
        EXPECT_FALSE(pickup->Shown());
        frames.RunFor(0.2);
        EXPECT_TRUE(pickup->Shown());
        // Removed before the next case creates its own under the same name.
        engine.Destroy(object);
    }
}

TEST_F(GameFixture, RewardPickupWaitsForItsGrant) {
    LoadGame();
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    engine::GameObject* weaponPickup = MapRoot()->FindChild("Pickup_WEAPON");
    ASSERT_NE(weaponPickup, nullptr);
    HolderTrigger* holder = weaponPickup->Get<HolderTrigger>();
    ASSERT_NE(holder, nullptr);
    // The character is set on the map's own pickup, so this goes through the touch and the dialog,
    // unlike the direct Pickup() calls above.
    PutPlayer(weaponPickup->Position() + glm::vec3(0, 0.6f, 0));
    EXPECT_EQ(State("dialog"), "true");
    Press("DialogYes");
    EXPECT_TRUE(holder->Shown());
    EXPECT_EQ(PlayerActor::Current()->MainWeaponId(), 0);
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    // Pressed again without leaving the pickup: a refusal must leave the dialog open and the
    // pickup in place for another try.
    Press("DialogYes");
    EXPECT_FALSE(holder->Shown());
    EXPECT_EQ(PlayerActor::Current()->MainWeaponId(), holder->weaponID);
}

TEST_F(GameFixture, PanelEntriesChooseWhatTheGravityGunPlaces) {
    LoadGame();
    Press("Sandbox_Btn");
    EXPECT_EQ(Notices(), std::vector<int>{6});
    Press("Allies");
    // Entries bear the same names on every tab used here, so a press depends on the tab opened
    // before it, and the checks look under Tab_Allies by name.
    Press("SelectItem (1)");
    EXPECT_EQ(DataMgr::ItemType(), ITEM_TYPE::ALLIES);
    EXPECT_EQ(DataMgr::ItemIndex(), 1);
    EXPECT_TRUE(Find("Tab_Allies")->FindChild("SelectItem (1)/Selected")->ActiveSelf());
    EXPECT_FALSE(Find("Tab_Allies")->FindChild("SelectItem (2)/Selected")->ActiveSelf());
    // A reward entry: refused, nothing; granted, stored under its key and chosen for good.
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("SelectItem (3)");
    // The refused entry must not become the selection, so the earlier choice, 1, stands.
    EXPECT_EQ(DataMgr::ItemIndex(), 1);
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("SelectItem (3)");
    EXPECT_EQ(DataMgr::ItemIndex(), 3);
    // The grant is kept in the settings under the type's name and the index, so the entry stays
    // open and its video badge goes.
    EXPECT_EQ(settings->GetInt("ALLIES_3", 0), 1);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Info, "激励对象：重炮手"));
    EXPECT_FALSE(Find("Tab_Allies")->FindChild("SelectItem (3)/Video")->ActiveSelf());
    // Syringes hand over the syringe and set its kind; "Others" the water gun or flamethrower.
    Press("Syringes");
    // Opening the tab already changes the tool; half a second of frames passes before the next
    // press.
    frames.Step(30);
    Press("SelectItem (1)");
    EXPECT_EQ(DataMgr::SyringeType(), 1);
    EXPECT_EQ(Character::OtherWeapon()->type, WEAPON_TYPE::SERINGE);
    Press("Others");
    Press("SelectItem (1)");
    frames.Step(30);
    EXPECT_EQ(Character::OtherWeapon()->type, WEAPON_TYPE::FIRE);
    Press("SelectItem (0)");
    frames.Step(30);
    EXPECT_EQ(Character::OtherWeapon()->type, WEAPON_TYPE::WATER);
    // The unit kind chosen before stays while the Others tab is open.
    EXPECT_EQ(DataMgr::ItemType(), ITEM_TYPE::ALLIES);
}

TEST_F(GameFixture, GuideWalksTipsZeroToTwelveThroughItsButtonsAndShots) {
    LoadGame(0, true);
    GuideMgr& guide = *GuideMgr::Instance();
    // The link sits on the sandbox manager's object and passes the shots, and the end, on to the
    // guide.
    GameSandboxLink& link = *SandboxMgr::Instance()->Object().Get<GameSandboxLink>();
    EXPECT_TRUE(guide.guiding);
    EXPECT_EQ(State("guide.tip"), "0");
    EXPECT_TRUE(Shown("Tip_0"));
    // Popups opened under the guide send no notice.
    const struct {
        const char* press;  // null: a shot
        bool gravity;
        int tip;
    } steps[] = {
        {"Sandbox_Btn", false, 1},    {"Tips_1", false, 2},    {"Paper", false, 3},
        {"SelectItem (2)", false, 4}, {"Close_Btn", false, 5}, {nullptr, true, 6},
        {"Sandbox_Btn", false, 7},    {"Allies", false, 8},    {"SelectItem (2)", false, 9},
        {"Close_Btn", false, 10},     {nullptr, true, 11},     {"MainGun", false, 12}};
    // A row's tip is the index after its action, so every step must move the guide by exactly one.
    // The rows without a button stand at tips 5 and 10, which a shot moves to 6 and 11.
    for (const auto& step : steps) {
        if (step.press != nullptr) {
            Press(step.press);
        } else {
            // The current index is passed along, so the shot counts for the tip now shown.
            link.GuideGravyShot(guide.tip_Index);
        }
        EXPECT_EQ(guide.tip_Index, step.tip) << (step.press ? step.press : "shot");
        EXPECT_TRUE(Shown("Tip_" + std::to_string(step.tip))) << step.tip;
    }
    // The panel was opened twice on the way, and outside the guide each opening sends notice 6.
    EXPECT_EQ(Notices(), std::vector<int>{});
    // Paper was chosen first and allies second; the later choice is the one that stays.
    EXPECT_EQ(DataMgr::ItemType(), ITEM_TYPE::ALLIES);
    EXPECT_EQ(DataMgr::ItemIndex(), 2);
    // The look is held at the guided angles until the guide completes.
    const Camera_Rotation* rig = Player().Get<Camera_Rotation>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->autoAngle);
    // The mask lets only the guided control through; a listed name out of turn changes nothing.
    EXPECT_FALSE(ui.Click("Sandbox_Btn"));
    // Bypasses the mask. This button was the right one at tips 0 and 6, but at 12 its name must
    // not move the guide.
    guide.GuideClick(Must(Find("Sandbox_Btn"), "Sandbox_Btn"));
    EXPECT_EQ(guide.tip_Index, 12);
    // Ends the guide and also clears the stored setting, so DataMgr::Guide() reads false
    // afterwards.
    link.CompleteGuide();
    EXPECT_FALSE(guide.guiding);
    EXPECT_FALSE(DataMgr::Guide());
    EXPECT_FALSE(rig->autoAngle);
    for (int i = 0; i < GuideMgr::kTipCount; ++i)
        EXPECT_FALSE(Shown("Tip_" + std::to_string(i)));
}

TEST_F(GameFixture, BadVehicleEventsAndRewardsAreRefusedWithALine) {
    LoadGame();
    Canvas().Event_Click("Junk");
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no vehicle event Junk"));
    Canvas().GetReward(7);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no reward 7"));
    // No handlers: the vehicle buttons do nothing.
    Canvas().Event_Click("Enter");
    EXPECT_EQ(State("controls"), "CHARACTER");
}

}  // namespace
}  // namespace Classic::testing
