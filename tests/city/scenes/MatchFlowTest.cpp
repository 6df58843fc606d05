// The match flow on the real City and Burst scenes: the start's notices, pause by panel, death
// and the death screen, revival granted and refused, retry and home, the reward popup and the
// stands, each driven through the panels' buttons as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CityWorldFixture.h"
#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/GameHolder.h"
#include "city/HealthItem.h"
#include "city/MessageView.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/SandboxSelect.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"
#include "shell/FakeNativeSide.h"
#include "shell/NativeSide.h"

namespace Tarnok::testing {
namespace {

// The notices the match sends, in the order they went.
struct Notices {
    // Holds the notices without a flag, all in one list so that their order can be compared.
    // GAME_PAUSED and SANDBOX_FIGHTSTATE go to the two lists below with the value they carried,
    // and do not show up here.
    std::vector<std::string> sent;
    std::vector<bool> paused;
    std::vector<bool> fight;
    // One entry for each health notice, read while that notice is being delivered, so the front
    // entry tells which panels were up at the very first one.
    std::vector<std::string> viewsAtHealth;
    // Empty by default, in which case Health records the notice but takes no snapshot. The fixture
    // sets it.
    std::function<std::string()> views;
    void GameInfo() { sent.push_back("UPDATE_GAMEINFO"); }
    void Loaded() { sent.push_back("GAME_LOADED"); }
    void BossCreate() { sent.push_back("BURST_BOSSCREATE"); }
    void Health(int) {
        sent.push_back("UPDATE_HEALTHINFO");
        if (views) viewsAtHealth.push_back(views());
    }
    void Tnt(bool) { sent.push_back("UPDATE_TNTEXPLOSION"); }
    void Paused(bool p) { paused.push_back(p); }
    void Fight(bool f) { fight.push_back(f); }
    // Registers this object's own address, so it must not be moved or copied afterwards. Nothing
    // sent before the call is recorded: a test on the start calls it before loading, the others
    // after loading so that their lists begin empty. The base fixture's destructor clears GameMsg
    // before its engine is destroyed, so the teardown of the engine does not reach this object.
    void Listen() {
        GameMsg::Register(Msg::UPDATE_GAMEINFO, this, &Notices::GameInfo);
        GameMsg::Register(Msg::GAME_LOADED, this, &Notices::Loaded);
        GameMsg::Register(Msg::BURST_BOSSCREATE, this, &Notices::BossCreate);
        GameMsg::Register(Msg::UPDATE_HEALTHINFO, this, &Notices::Health);
        GameMsg::Register(Msg::UPDATE_TNTEXPLOSION, this, &Notices::Tnt);
        GameMsg::Register(Msg::GAME_PAUSED, this, &Notices::Paused);
        GameMsg::Register(Msg::SANDBOX_FIGHTSTATE, this, &Notices::Fight);
    }
};

// Adds the fake native side to the loaded world. A test sets `answer` before it clicks an advert
// button, and that decides whether the request is granted, refused or left pending. `states` lists
// the numbers the game reported to the native side.
class MatchFlow : public CityWorld {
protected:
    MatchFlow() {
        // The cast holds because the object installed is the FakeNativeSide made here. The
        // unique_ptr hands over ownership, and `side` only points at it.
        side = &static_cast<FakeNativeSide&>(
            NativeSide::Install(engine, std::make_unique<FakeNativeSide>()));
        // Constant is a single instance shared by the whole process, so the flag is set for each
        // test and not taken as an earlier test left it.
        Constant::Instance().isTest = false;
        notices.views = [this] { return State("views"); };
    }
    // Stops the program when there is no player, since a reference has to be returned and the
    // ASSERT macros work only in functions that return void.
    Player& ThePlayer() {
        Player* player = Player::Instance();
        if (player == nullptr) {
            ADD_FAILURE() << "no player";
            std::abort();
        }
        return *player;
    }
    // A missing controller also reads as false, so the tests pair the false checks with a true one
    // where control should come back.
    bool Controls() {
        const PlayerController* c = ThePlayer().controller.Get();
        return c != nullptr && c->control;
    }
    // Goes through the ordinary Hurt path, so all that follows a death in play follows here too.
    // The damage of 1000 is far above the 100 health a revived player has.
    void Kill() { ThePlayer().healthItem->Hurt(1000.0f); }
    MessageView& Bar() { return Part<MessageView>("MessageView"); }

    FakeNativeSide* side = nullptr;
    Notices notices;
};

class MatchStart : public MatchFlow, public ::testing::WithParamInterface<const char*> {};

// Listen has to come before the load, because the notices under test are sent while the scene
// starts.
TEST_P(MatchStart, InitSendsItsNoticesInOrderWithThePanelsUpAndOneBossInBurst) {
    const std::string scene = GetParam();
    notices.Listen();
    LoadMatch(scene);
    // The player's start (detonator hidden, health) after the panels, then the game info, then
    // the loaded notice of a scene opened directly, and in Burst the boss request.
    std::vector<std::string> expected = {"UPDATE_TNTEXPLOSION", "UPDATE_HEALTHINFO",
                                         "UPDATE_GAMEINFO", "GAME_LOADED"};
    if (scene == "Burst") expected.push_back("BURST_BOSSCREATE");
    // Guards the iterator arithmetic below. Only the front of the list is compared, 4 entries for
    // City and 5 for Burst, since LoadMatch runs on for at least 30 frames and later notices may
    // follow.
    ASSERT_GE(notices.sent.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(notices.sent.begin(),
                                       notices.sent.begin() + static_cast<long>(expected.size())),
              expected);
    // Calling front() on an empty vector is undefined, so the test stops here if no health notice
    // came.
    ASSERT_FALSE(notices.viewsAtHealth.empty());
    EXPECT_EQ(notices.viewsAtHealth.front(), "PlayerView,HUDView,MessageView");
    EXPECT_EQ(State("mode"), scene);
    EXPECT_EQ(State("gameState"), "Gaming");
    // The match starts with one erase in hand, the free one that the erase test further down
    // spends before it reaches the advert.
    EXPECT_EQ(GameMgr::EraseCount, 1);
    EXPECT_EQ(GameMgr::DestroyScore, 0);
    // Opened without a loading screen, Burst is asked for its first boss twice (the spawner's
    // start and the match's loaded notice): one boss comes.
    const auto bosses = engine.FindAll<BurstBoss>();
    EXPECT_EQ(bosses.size(), scene == "Burst" ? 1u : 0u);
    EXPECT_EQ(State("boss.alive"), scene == "Burst" ? "true" : "false");
    EXPECT_EQ(State("boss.created"), scene == "Burst" ? "1" : "0");
}

// Runs the test once for each mode, with the scene's name as the parameter: index 0 is City and
// index 1 is Burst.
INSTANTIATE_TEST_SUITE_P(Modes, MatchStart, ::testing::Values("City", "Burst"));

TEST_F(MatchFlow, TheSettingsButtonPausesBehindItsPanelAndItsCloseResumes) {
    LoadCity();
    notices.Listen();
    ASSERT_TRUE(ui.Click("settingBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Paused");
    EXPECT_NE(State("views").find("SettingView"), std::string::npos);
    EXPECT_FALSE(Controls());
    ASSERT_TRUE(ui.Click("SettingCloseBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_EQ(State("views").find("SettingView"), std::string::npos);
    EXPECT_TRUE(Controls());
    // The whole list is compared, so a second pause or resume notice from one click would fail as
    // well.
    EXPECT_EQ(notices.paused, (std::vector<bool>{true, false}));
}

TEST_F(MatchFlow, TheBoxButtonPausesWithNoticeFiveSendsTheUnitsToRestAndItsCloseResumes) {
    LoadCity();
    // A unit from the ally stand, standing idle.
    Part<GameHolder>("Stand_AllyStand").GetHolderReward();
    // Gives the unit a few frames to leave SandboxState::None. The check below needs that, or
    // finding None behind the panel would prove nothing.
    frames.Step(5);
    ASSERT_EQ(NewSandboxMgr::Instance()->AllieItems.size(), 1u);
    const NewSandboxItem* unit = NewSandboxMgr::Instance()->AllieItems[0].Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(unit->state, SandboxState::None);
    // Drops whatever was reported during the load, so the exact comparison after the click sees
    // only what the box button sent.
    side->states.clear();
    ASSERT_TRUE(ui.Click("boxBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Paused");
    EXPECT_NE(State("views").find("BoxView"), std::string::npos);
    EXPECT_EQ(side->states, (std::vector<int>{5}));
    // Opening the box also puts the Gravity weapon in the player's hand.
    EXPECT_EQ(State("player.weapon"), "Gravity");
    EXPECT_FALSE(Controls());
    EXPECT_EQ(unit->state, SandboxState::None) << "the units rest";
    ASSERT_TRUE(ui.Click("BoxCloseBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_TRUE(Controls());
    EXPECT_NE(unit->state, SandboxState::None);
}

// Walks one match through death, a refused advert and a granted one. The refused step must leave
// all as it was, because the granted step clicks the same button on the same death screen.
TEST_F(MatchFlow, DeathEndsTheBattleTiltsOverShowsTheDeathScreenAndRevivalNeedsTheAdvert) {
    LoadCity();
    notices.Listen();
    NewSandboxMgr* sandbox = NewSandboxMgr::Instance();
    ASSERT_NE(sandbox, nullptr);
    // Set by hand, so the death has a battle to end without enemies having to be placed and
    // fought.
    sandbox->fighting = true;  // a battle runs
    Kill();
    EXPECT_EQ(State("gameState"), "overed");
    EXPECT_EQ(notices.fight, (std::vector<bool>{false}));
    EXPECT_FALSE(sandbox->fighting) << "the manager's flag ends with the battle";
    // The death takes down PlayerView and HUDView at once and leaves only the message bar, while
    // the death screen comes later.
    EXPECT_EQ(State("views"), "MessageView");
    EXPECT_FALSE(Controls());
    // Brackets the delay of the death screen from both sides: it is absent after 0.45 s and
    // present after 0.55 s.
    frames.RunFor(0.45);
    EXPECT_EQ(State("views").find("DeadView"), std::string::npos) << "still falling";
    frames.RunFor(0.1);
    EXPECT_NE(State("views").find("DeadView"), std::string::npos);
    // The list was not cleared in this test, so this also shows that nothing else was reported
    // since the fixture was built.
    EXPECT_EQ(side->states, (std::vector<int>{3}));

    side->answer = FakeNativeSide::Answer::Refuse;
    ASSERT_TRUE(ui.Click("reviveBtn")) << ui.LastProblem();
    // A full second, so that a revival that came late in spite of the refusal would still be
    // caught.
    frames.RunFor(1.0);
    EXPECT_EQ(State("gameState"), "overed") << "refused: nothing happens";
    EXPECT_EQ(State("views"), "MessageView,DeadView");

    side->answer = FakeNativeSide::Answer::Grant;
    ASSERT_TRUE(ui.Click("reviveBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Gaming");
    // Longer than the fall before the death screen, so a screen still waiting on its timer would
    // turn up in the list of views.
    frames.RunFor(0.6);
    EXPECT_EQ(State("views"), "PlayerView,HUDView,MessageView");
    EXPECT_EQ(State("player.dead"), "false");
    EXPECT_EQ(State("player.health"), "100");
    EXPECT_TRUE(Controls());
    // After the revival a blow can start the next battle: the flag is down.
    sandbox->FightState();
    EXPECT_FALSE(sandbox->fighting) << "no enemies placed: still no battle";
}

// The settings panel pauses the game and the death then overwrites that state. Closing the panel
// still sends the resume notice, but must not put the state back to Gaming.
TEST_F(MatchFlow, ADeathBehindAPanelStaysADeathWhenThePanelCloses) {
    LoadCity();
    notices.Listen();
    ASSERT_TRUE(ui.Click("settingBtn")) << ui.LastProblem();
    Kill();  // a bomb lands while the panel is open
    EXPECT_EQ(State("gameState"), "overed");
    ASSERT_TRUE(ui.Click("SettingCloseBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "overed") << "resume does not undo the death";
    EXPECT_EQ(notices.paused, (std::vector<bool>{true, false})) << "the units resume";
    EXPECT_FALSE(Controls()) << "the player's controls stay off";
    // The death screen has to appear even though the death began behind another panel.
    frames.RunFor(0.6);
    EXPECT_NE(State("views").find("DeadView"), std::string::npos);
}

// One way to leave a lost match: the scene played, the button clicked on the death screen, and the
// scene that must be active afterwards.
struct LeaveCase {
    const char* scene;
    const char* button;
    const char* loaded;
};

class MatchLeave : public MatchFlow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MatchLeave, RetryReloadsTheModeWithScoreZeroAndHomeGoesToTheMenu) {
    const LeaveCase c = GetParam();
    LoadMatch(c.scene);
    // Gives the score a value other than zero, so that the zero found after the retry proves a
    // reset.
    GameMgr::Game_DestroyScore(40);
    Kill();
    // The death screen needs about half a second to come up, and its buttons cannot be clicked
    // before that.
    frames.RunFor(0.6);
    ASSERT_TRUE(ui.Click(c.button)) << ui.LastProblem();
    frames.Step(3);
    EXPECT_EQ(engine.Scenes().ActiveName(), c.loaded) << engine.Scenes().LastBuildError();
    // The menu has no match to check. The std::string makes this a comparison of text, where two
    // const char* would compare addresses.
    if (std::string(c.loaded) != "ChooseScene") {
        EXPECT_EQ(GameMgr::DestroyScore, 0);
        EXPECT_EQ(State("gameState"), "Gaming");
        EXPECT_EQ(State("mode"), c.scene);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MatchLeave,
                         ::testing::Values(LeaveCase{"Burst", "retryBtn", "Burst"},
                                           LeaveCase{"City", "retryBtn", "City"},
                                           LeaveCase{"City", "homeBtn", "ChooseScene"}));

// The request is left open, the scene is replaced, and only then does the grant arrive. Its
// callback therefore runs when the match that asked is gone.
TEST_F(MatchFlow, ALateRevivalGrantAfterTheSceneChangedDoesNothing) {
    LoadCity();
    Kill();
    frames.RunFor(0.6);
    side->answer = FakeNativeSide::Answer::Pending;
    ASSERT_TRUE(ui.Click("reviveBtn")) << ui.LastProblem();
    engine.Scenes().LoadNow("ChooseScene");
    frames.Step(2);
    side->GrantPending();
    frames.Step(2);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    // Read from GameMgr itself, which outlives the scene. A revival would have turned it to
    // Gaming, so the state left by the death shows that the grant was ignored.
    EXPECT_EQ(GameMgr::state, GameState::overed) << "no revival of a match that is gone";
}

// The erase advert's grant belongs to the match whose button asked for it: after a retry or a
// trip home it clears nothing, and the new match's units stay where they were placed.
TEST_F(MatchFlow, ALateEraseGrantAfterARetryOrATripHomeClearsNothing) {
    // Each pass loads a fresh City and leaves it another way: first to the menu, then by a restart
    // into a new match.
    for (const char* next : {"ChooseScene", "City"}) {
        SCOPED_TRACE(next);
        LoadCity();
        ASSERT_TRUE(ui.Click("eraseBtn")) << ui.LastProblem();  // the free one
        side->answer = FakeNativeSide::Answer::Pending;
        ASSERT_TRUE(ui.Click("eraseBtn")) << ui.LastProblem();
        // Confirms that the second click really asked for the advert. Without an open request the
        // late grant below would have nothing to deliver.
        ASSERT_EQ(side->pending, 1);
        std::size_t placed = 0;
        if (std::string_view(next) == "City") {
            // A reference to a panel of the old match, which turns null once that match is
            // destroyed. Waiting for this first matters because city.loaded already reads "true"
            // from the old match, and the next wait could end before the restart had begun.
            const engine::ObjectRef oldPanel(engine.FindObject("PlayerView"));
            GameMgr::Game_Restart(engine);
            ASSERT_TRUE(frames.StepUntil([&] { return oldPanel.Get() == nullptr; }, 600));
            ASSERT_TRUE(frames.StepUntil([this] { return State("city.loaded") == "true"; }, 2000));
            NewSandboxMgr* mgr = NewSandboxMgr::Instance();
            // Picks the ally soldier as the unit to place. If the list had no such entry, the
            // count asserted after PlaceItem would show it.
            for (auto& ref : mgr->selectItems)
                if (ref->name == "Ally_Soldier") mgr->selectedItem = ref;
            mgr->PlaceItem(Player::Position() + Player::Forward() * 8.0f);
            placed = mgr->AllieItems.size();
            // The new match must hold a unit, or a grant that wrongly cleared it would leave no
            // trace.
            ASSERT_EQ(placed, 1u);
        } else {
            GameMgr::Game_Home(engine);
            frames.Step(2);
        }
        // The free erase earlier in this pass may have logged the same line, so the log is emptied
        // just before the grant.
        log.Clear();
        side->GrantPending();

        frames.Step(2);
        EXPECT_FALSE(Logged(engine::LogLevel::Info, "清除沙盒对象"));
        EXPECT_EQ(engine.Scenes().ActiveName(), next);
        // A null manager is accepted here, as the menu need not have one. In the restarted match
        // the count must still be 1.
        if (NewSandboxMgr* mgr = NewSandboxMgr::Instance()) {
            EXPECT_EQ(mgr->AllieItems.size(), placed);
        }
        side->answer = FakeNativeSide::Answer::Grant;
    }
}

TEST_F(MatchFlow, ARewardStandAsksThroughThePopupAndGivesOnlyWhenTheAdvertIsGranted) {
    LoadCity();
    GameHolder& rocket = Part<GameHolder>("Stand_RocketStand");
    ASSERT_TRUE(rocket.reward);
    EXPECT_TRUE(engine.FindObject("Stand_RocketStand")->FindChild("Badge")->ActiveSelf());
    EXPECT_FALSE(Part<GameHolder>("Stand_RifleStand").viodeObj->ActiveSelf()) << "free: no badge";
    // The notice is sent directly, so the player does not have to be walked to the stand.
    GameHolder* sent = &rocket;
    GameMsg::Send(Msg::GAME_HOLDER, sent);
    EXPECT_EQ(State("gameState"), "Paused");
    EXPECT_TRUE(Bar().PopupShown());
    EXPECT_EQ(Bar().rewardIcon->picture, rocket.icon);

    ASSERT_TRUE(ui.Click("rewardCancle")) << ui.LastProblem();
    EXPECT_FALSE(Bar().PopupShown());
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_EQ(rocket.Given(), 0);

    // Cancelling did not use the stand up: the same notice opens the popup a second time.
    GameMsg::Send(Msg::GAME_HOLDER, sent);
    side->answer = FakeNativeSide::Answer::Refuse;
    ASSERT_TRUE(ui.Click("rewardConfirm")) << ui.LastProblem();
    EXPECT_TRUE(Bar().PopupShown()) << "refused: the popup stays";
    EXPECT_EQ(State("gameState"), "Paused");

    // The refusal left the popup open and the game paused, so confirming again needs no new
    // notice.
    side->answer = FakeNativeSide::Answer::Grant;
    ASSERT_TRUE(ui.Click("rewardConfirm")) << ui.LastProblem();
    EXPECT_FALSE(Bar().PopupShown());
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_EQ(State("player.weapon"), "Stinger");
    EXPECT_EQ(rocket.Given(), 1);
    EXPECT_FALSE(rocket.Object().ActiveSelf());
}

// A stand that gives its weapon hides itself and comes back by a timer. While it is hidden a
// further request gives nothing and does not raise the count.
TEST_F(MatchFlow, AWeaponStandIsOfferedAgainFortyFiveSecondsLaterWhileHidden) {
    LoadCity();
    GameHolder& rifle = Part<GameHolder>("Stand_RifleStand");
    rifle.GetHolderReward();
    EXPECT_EQ(State("player.weapon"), "Ak");
    EXPECT_FALSE(rifle.Object().ActiveSelf());
    rifle.GetHolderReward();  // hidden: not on offer
    EXPECT_EQ(rifle.Given(), 1);
    // Together with the 0.2 s below this checks both sides of the 45 s limit: still hidden at 44.9
    // s, back at 45.1 s.
    frames.RunFor(44.9);
    EXPECT_FALSE(rifle.Object().ActiveSelf());
    frames.RunFor(0.2);
    EXPECT_TRUE(rifle.Object().ActiveSelf()) << "offered again after 45 s";
    rifle.GetHolderReward();
    EXPECT_EQ(rifle.Given(), 2);
}

TEST_F(MatchFlow, AUnitStandGivesItsUnitOnceAndOneWithoutATemplateLogs) {
    LoadCity();
    GameHolder& ally = Part<GameHolder>("Stand_AllyStand");
    ASSERT_NE(ally.prefab.Get(), nullptr) << "the sandbox's ally template";
    // Worked out before the reward is given, as the place where the unit should appear.
    const glm::vec3 at = ally.Object().Position() + ally.offset;
    ally.GetHolderReward();
    ally.GetHolderReward();
    // Runs past the 45 s after which a weapon stand returns, to show that a unit stand does not.
    frames.RunFor(50.0);
    EXPECT_FALSE(ally.Object().ActiveSelf()) << "never offered again";
    ASSERT_EQ(NewSandboxMgr::Instance()->AllieItems.size(), 1u);
    const NewSandboxItem* given = NewSandboxMgr::Instance()->AllieItems[0].Get();
    ASSERT_NE(given, nullptr);
    // The half unit of slack allows for small shifts, since the position is read after 50 s of
    // play.
    EXPECT_NEAR(glm::distance(given->Object().Position(), at), 0.0f, 0.5f);
    EXPECT_EQ(State("units.allies"), "1");

    GameHolder& enemy = Part<GameHolder>("Stand_EnemyStand");
    // Takes the template away to reach the branch that only warns. A reward that could not be made
    // must not count as given.
    enemy.prefab = {};
    log.Clear();
    enemy.GetHolderReward();
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "has no unit template"));
    EXPECT_EQ(enemy.Given(), 0);
}

TEST_F(MatchFlow, TheStandsTurnToThePlayer) {
    LoadCity();
    GameHolder& rifle = Part<GameHolder>("Stand_RifleStand");
    glm::vec3 to = Player::Position() - rifle.Object().Position();
    // Drops the difference in height, so only the turn about the vertical axis is compared. A dot
    // product above 0.999 means the stand faces the player to within about 2.6 degrees.
    to.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(to), rifle.Object().Forward()), 0.999f);
}

TEST_F(MatchFlow, APopupForAStandThatIsGoneGivesNothingAndANullStandIsLogged) {
    LoadCity();
    GameHolder& rocket = Part<GameHolder>("Stand_RocketStand");
    GameHolder* sent = &rocket;
    GameMsg::Send(Msg::GAME_HOLDER, sent);
    // The object is switched off, not destroyed, so `rocket` can still be read below. Confirming
    // must close the popup and resume the game even though nothing is given.
    rocket.Object().SetActive(false);  // recycled meanwhile
    ASSERT_TRUE(ui.Click("rewardConfirm")) << ui.LastProblem();
    EXPECT_EQ(rocket.Given(), 0);
    EXPECT_FALSE(Bar().PopupShown());
    EXPECT_EQ(State("gameState"), "Gaming");
    log.Clear();
    // The cast gives the null the pointer type that the stand notice carries; a bare nullptr would
    // have a type of its own. The game must not stay paused behind a popup that has no stand.
    GameMsg::Send(Msg::GAME_HOLDER, static_cast<GameHolder*>(nullptr));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "without a stand"));
    EXPECT_EQ(State("gameState"), "Gaming");
}

}  // namespace
}  // namespace Tarnok::testing
