// The menu as a player works it: panels, mode choice, settings, and a game launched through the
// loading screen and left again.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "shell/GameMsg.h"
#include "shell/ModeView.h"
#include "shell/Msg.h"
#include "shell/NewLoadScene.h"
#include "shell/NewMainMgr.h"
#include "shell/SettingView.h"
#include "shell/scenes/DemoScenes.h"
#include "shell/scenes/ShellScenes.h"

namespace Tarnok::testing {
namespace {

// Drives the menu through its own controls and reads the results back from panels, labels, log,
// sounds, stored settings and scene requests. The constructor loads ChooseScene and steps one
// frame, so a Menu test starts with the main panel up. A click takes effect on the panels at once,
// while the scene change it asks for needs a frame step before the active scene is checked. Tests
// that must register scenes before the menu loads build on MenuFixture directly. The selected mode
// and the loading screen outlive a scene change, and several tests depend on that.
class Menu : public MenuFixture {
protected:
    Menu() {
        engine.Scenes().LoadNow("ChooseScene");
        frames.Step();
    }
    // Gives "<hidden>" both for an object that is not active and for one without a Text, so a
    // check against an empty string also proves that the label is there.
    std::string TextOf(std::string_view name) const {
        engine::GameObject* object = Find(name);
        const engine::Text* text = object != nullptr ? object->Get<engine::Text>() : nullptr;
        return text != nullptr ? text->text : std::string("<hidden>");
    }
    // Gives -1, outside the 0 to 1 the tests expect, when the loading screen or its bar is
    // missing, so the comparison fails instead of a null being followed.
    float Fill() const {
        const NewLoadScene* loading = NewLoadScene::Instance();
        const engine::UiImage* fill = loading != nullptr ? loading->loadFill.Get() : nullptr;
        return fill != nullptr ? fill->FillAmount() : -1.0f;
    }
};

TEST_F(Menu, StartsOnTheMainPanelWithTheMusicPlaying) {
    EXPECT_TRUE(Shown("MainView"));
    EXPECT_FALSE(Shown("ModeView"));
    EXPECT_FALSE(Shown("SettingView"));
    EXPECT_FALSE(Shown("loadMask"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "changeState1"));
    // Clicks are counted as OneShot events, so this Play count is not disturbed by them; 1 also
    // rules out a second start.
    EXPECT_EQ(audio->Count(engine::AudioEventKind::Play), 1u) << "the background music";
}

TEST_F(Menu, ModeThreeLoadsNothingAndTheLabStartsWithoutTheLoadingScreen) {
    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    ASSERT_TRUE(Shown("ModeView"));
    NewMainMgr::Instance()->Main_Load(3);
    EXPECT_FALSE(Shown("MainView"));
    EXPECT_FALSE(Shown("ModeView"));
    // Longer than the 1 + 8 s a normal load takes to fill its bar, so a request that came late
    // would still be seen.
    frames.RunFor(10.0);
    EXPECT_EQ(engine.Scenes().Requests(), (std::vector<std::string>{"ChooseScene"}));
    EXPECT_FALSE(Shown("loadMask"));

    // Main_Load hid both panels, so the mode panel has to be brought back before LabBtn can be
    // pressed.
    NewMainMgr::Instance()->Main_Mode();
    ASSERT_TRUE(ui.Click("LabBtn")) << ui.LastProblem();
    EXPECT_FALSE(Shown("loadMask"));
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "VeskoGame");
    EXPECT_FALSE(Shown("loadMask"));
}

// The destruction demo's button: only in builds that register its scene, and straight into it.
class MenuDemoButton : public MenuFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuDemoButton, ShownOnlyWhenTheBuildHasTheDemoAndOpensIt) {
    const bool withDemo = GetParam();
    // Must come before the menu is loaded, which is why this suite does not use Menu: that
    // constructor has already loaded ChooseScene. An empty builder will do, since only the name of
    // the active scene is checked.
    if (withDemo) engine.Scenes().Register("DestructionDemo", [](engine::Engine&) {});
    engine.Scenes().LoadNow("ChooseScene");
    frames.Step();
    ASSERT_TRUE(Shown("MainView"));
    EXPECT_EQ(Shown("DemoBtn"), withDemo);
    if (!withDemo) return;
    const std::size_t clicks = Clicks();
    ASSERT_TRUE(ui.Click("DemoBtn")) << ui.LastProblem();
    EXPECT_EQ(Clicks(), clicks + 1);
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "DestructionDemo");
}

// Bool() runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(BuildHasDemo, MenuDemoButton, ::testing::Bool());

TEST_F(Menu, BurstLoadsThroughTheLoadingScreenAndTheMenuRemembersTheMode) {
    // Keeps background loads from finishing by themselves; the test then sets their progress with
    // SetLoadProgress.
    frames.HoldSceneLoads();
    // Kept to the end of the test, where the same address shows that the loading screen survived
    // two scene changes.
    const NewLoadScene* loading = NewLoadScene::Instance();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    Part<ModeView>("ModeView").ModeSelected(2);
    EXPECT_EQ(TextOf("modeTitles"), "爆破模式");
    EXPECT_EQ(Part<engine::UiImage>("modeImage").picture, "UI/mode_burst.png");

    const std::size_t clicks = Clicks();
    ASSERT_TRUE(ui.Click("ModeStartBtn")) << ui.LastProblem();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "changeState2"));
    EXPECT_TRUE(Shown("loadMask"));
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // The bar eases out along a sine over 1 + 8 s once the first 0.1 s have passed.
    frames.RunFor(0.1 + 4.5);
    // Half of the 9 s have passed, so the bar stands at sin(0.5 * pi / 2), about 0.707. A linear
    // bar would show 0.5, far outside the 0.03 allowed for frame steps.
    EXPECT_NEAR(Fill(), std::sin(std::numbers::pi / 4.0), 0.03);
    EXPECT_EQ(engine.Scenes().Requests().back(), "Burst");

    // Held below 0.9 the load never activates; at 0.9 the next poll lets it.
    ASSERT_EQ(engine.Scenes().PendingLoads().size(), 1u);
    EXPECT_FALSE(engine.Scenes().PendingLoads()[0]->AllowActivation());
    frames.SetLoadProgress(0.5f);
    // About 6.6 s have now passed since the click, so it is the progress of 0.5, not the minimum
    // time, that holds the scene back.
    frames.RunFor(2.0);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    EXPECT_FALSE(engine.Scenes().PendingLoads()[0]->AllowActivation());
    frames.SetLoadProgress(0.9f);
    frames.RunFor(0.15);
    ASSERT_EQ(engine.Scenes().ActiveName(), "Burst");

    // The new scene runs 8 s under the mask before GAME_LOADED hands it over.
    frames.RunFor(7.8);
    EXPECT_TRUE(Shown("loadMask"));
    EXPECT_EQ(TextOf("SceneStatus"), "");
    // 7.8 + 0.3 = 8.1 s, so the checks before and after this run bracket the hand-over at 8 s.
    frames.RunFor(0.3);
    EXPECT_FALSE(Shown("loadMask"));
    EXPECT_EQ(TextOf("SceneStatus"), "已就绪") << "GAME_LOADED reached the scene";
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    // Back in the menu: the first loading screen stays the only one, and the mode is kept.
    ASSERT_TRUE(ui.Click("BackBtn")) << ui.LastProblem();
    frames.Step(2);
    ASSERT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    EXPECT_EQ(NewLoadScene::Instance(), loading);
    // A loading screen is made with the menu, and the menu has now been built twice; a count of
    // one shows that no second one stayed.
    EXPECT_EQ(engine.FindAll<NewLoadScene>().size(), 1u);
    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    // The toggles can be read only after MainStartBtn has opened the panel, because Part finds
    // active objects only and aborts the run otherwise.
    EXPECT_TRUE(Part<engine::Toggle>("modeToggle_2").IsOn());
    EXPECT_FALSE(Part<engine::Toggle>("modeToggle_1").IsOn());
    EXPECT_EQ(TextOf("modeTitles"), "爆破模式");
}

// Counts GAME_LOADED.
struct LoadedCounter {
    int loaded = 0;
    void OnLoaded() { ++loaded; }
};

TEST_F(Menu, ALoadOfASceneThatIsNotRegisteredLogsAndStopsWithoutSignallingLoaded) {
    LoadedCounter counter;
    GameMsg::Register(Msg::GAME_LOADED, &counter, &LoadedCounter::OnLoaded);
    NewLoadScene* loading = NewLoadScene::Instance();
    ASSERT_NE(loading, nullptr);
    // Copied before the load, to show later that the unknown name was not even passed on as a
    // request.
    const std::vector<std::string> requests = engine.Scenes().Requests();
    log.Clear();
    loading->Load("Nowhere", 1.0);
    // With a duration of 1 s, GAME_LOADED would come after roughly 1 + 8 s, so 12 s leaves room
    // for a wrong signal to arrive.
    frames.RunFor(12.0);
    EXPECT_EQ(counter.loaded, 0);
    EXPECT_FALSE(Shown("loadMask"));
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    EXPECT_EQ(engine.Scenes().Requests(), requests);
    // Exactly one error means the failure is not logged again on later frames. The ASSERT also
    // guards the index on the next line.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("Nowhere"), std::string::npos);
    // The registration holds the address of a local object, so it has to be taken out before the
    // counter goes out of scope.
    GameMsg::Remove(Msg::GAME_LOADED, &counter, &LoadedCounter::OnLoaded);
}

// Loads are not held here, unlike in the Burst test, so only the loading screen's own waiting can
// delay the switch.
TEST_F(Menu, ALoadReadyAtOnceWaitsOutTheFirstPollAndTheMinimumTime) {
    NewLoadScene* loading = NewLoadScene::Instance();
    ASSERT_NE(loading, nullptr);
    const double duration = 1.0;
    loading->Load("Burst", duration);
    // The background load is ready at the end of the frame that asked; activation still waits.
    frames.RunFor(loading->waitSecond + duration - 0.02);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    frames.RunFor(0.05);
    EXPECT_EQ(engine.Scenes().ActiveName(), "Burst");
}

TEST_F(Menu, TheFramesPerSecondReadoutIsRefreshedEveryFifthOfASecond) {
    NewLoadScene* loading = NewLoadScene::Instance();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->fpsText.Get(), nullptr);
    // The fixture has already stepped a frame, so the measuring window is set back to zero to make
    // the frame counts below exact.
    loading->timer = 0.0f;
    loading->count = 0;
    loading->fpsText->text = "";
    // Frame times that floats hold exactly: 7 frames of 1/32 s reach 0.2 s at 0.21875 s.
    frames.SetFrameTime(1.0 / 32.0);
    // 6 / 32 s = 0.1875 s, just short of 0.2 s. The seventh frame makes it 0.21875 s, and 7 /
    // 0.21875 = 32.
    frames.Step(6);
    EXPECT_EQ(loading->fpsText->text, "");
    frames.Step();
    EXPECT_EQ(loading->fpsText->text, "32");
    frames.SetFrameTime(1.0 / 16.0);
    // 3 / 16 s = 0.1875 s is too short only if the timer restarted at zero: carrying over the
    // 0.01875 s left from before would give 0.20625 s and refresh a frame early. The fourth frame
    // reaches 0.25 s, and 4 / 0.25 = 16.
    frames.Step(3);
    EXPECT_EQ(loading->fpsText->text, "32") << "not yet 0.2 s since the last refresh";
    frames.Step();
    EXPECT_EQ(loading->fpsText->text, "16");
}

TEST_F(Menu, AModeWithoutADescriptionLogsAndLeavesTheTitleAlone) {
    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    ModeView& view = Part<ModeView>("ModeView");
    const std::string title = TextOf("modeTitles");
    // Leaves one description in the list, so mode 2 has none.
    view.modeDesc.resize(1);
    log.Clear();
    ASSERT_TRUE(ui.Click("modeToggle_2")) << ui.LastProblem();
    // The choice itself is still stored; only the title update is given up.
    EXPECT_EQ(NewDataMgr::GameModeSelected, 2);
    EXPECT_EQ(TextOf("modeTitles"), title);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Every menu button: one click sound, and the notice to the host that the screen it opens sends.
TEST_F(Menu, EveryButtonClicksAndTellsTheHostWhatItOpens) {
    const struct {
        std::vector<const char*> before;  // clicked first, to reach the button
        const char* button;
        // The exact list expected, in order; an empty one means the button must send no
        // changeState at all.
        std::vector<std::string> notices;
    } cases[] = {
        {{}, "MainStartBtn", {"changeState6"}},
        {{}, "MainSettingBtn", {"changeState4"}},
        {{"MainStartBtn"}, "ModeBackBtn", {"changeState1"}},
        {{"MainSettingBtn"}, "SoundBtn", {}},
        {{"MainSettingBtn"}, "MusicBtn", {}},
        {{"MainSettingBtn"}, "YinsiBtn", {}},
        {{"MainSettingBtn"}, "SettingCloseBtn", {"changeState1"}},
        {{}, "DemoBtn", {}},
        {{"MainStartBtn"}, "LabBtn", {"changeState2"}},
        {{"MainStartBtn"}, "ModeStartBtn", {"changeState2"}},  // last: its load masks the menu
    };
    engine.Scenes().Register("DestructionDemo", [](engine::Engine&) {});  // shows DemoBtn
    // The constructor loaded the menu before the demo scene was registered, so it is loaded again.
    engine.Scenes().LoadNow("ChooseScene");
    frames.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The SoundBtn row switches the sound off; turning it on here lets each row start alike.
        NewDataMgr::Instance().SetSound(true);
        for (const char* step : c.before)
            ASSERT_TRUE(ui.Click(step)) << ui.LastProblem();
        // Counted, and the log cleared, only after the steps that lead to the button, so that
        // their clicks and notices are left out.
        const std::size_t clicks = Clicks();
        log.Clear();
        ASSERT_TRUE(ui.Click(c.button)) << ui.LastProblem();
        EXPECT_EQ(Clicks(), clicks + 1);
        std::vector<std::string> notices;
        for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
            // Other Info lines are allowed; only the notices are compared.
            if (text.starts_with("changeState")) notices.push_back(text);
        }
        EXPECT_EQ(notices, c.notices);
        // Let a scene change the click asked for happen, then back to the menu for the next case.
        frames.Step();
        engine.Scenes().LoadNow("ChooseScene");
        frames.Step();
    }
}

TEST_F(Menu, AMouseClickFromTheWindowPressesAMenuButton) {
    const std::optional<glm::vec2> centre = ui.CentreOf("MainStartBtn");
    ASSERT_TRUE(centre.has_value()) << ui.LastProblem();
    // SDL's window points run top-down; the UI's bottom-up.
    const glm::vec2 window = ui.Ui().GetInput().ToTopLeft(*centre);
    // A press needs both events, down and then up, at the same point.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        // SDL takes whole points, so the fraction is cut off; aiming at the centre leaves room for
        // that.
        event.button.x = static_cast<Sint32>(window.x);
        event.button.y = static_cast<Sint32>(window.y);
        ui.InjectSdl(event);
    }
    // The injected events get a frame to be handled, whereas the effects of ui.Click are checked
    // without one.
    frames.Step();
    EXPECT_TRUE(Shown("ModeView"));
    EXPECT_FALSE(Shown("MainView"));
}

TEST_F(Menu, TheSwitchesFlipAndSayWhatTheyAre) {
    ASSERT_TRUE(ui.Click("MainSettingBtn")) << ui.LastProblem();
    EXPECT_FALSE(Shown("MainView"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "changeState4"));
    EXPECT_EQ(TextOf("SoundBtn_Text"), "音效：开");
    EXPECT_EQ(TextOf("MusicBtn_Text"), "音乐：开");

    ASSERT_TRUE(ui.Click("SoundBtn"));
    EXPECT_EQ(TextOf("SoundBtn_Text"), "音效：关");
    // The default of -1 tells a stored 0 from a value that was not written at all.
    EXPECT_EQ(settings->GetInt("Sound", -1), 0);
    ASSERT_TRUE(ui.Click("MusicBtn"));
    EXPECT_EQ(TextOf("MusicBtn_Text"), "音乐：关");
    EXPECT_EQ(settings->GetInt("Music", -1), 0);
    EXPECT_EQ(audio->Count(engine::AudioEventKind::Pause), 1u) << "the music stops";

    ASSERT_TRUE(ui.Click("YinsiBtn"));
    EXPECT_FALSE(Shown("SettingView"));
}

TEST_F(Menu, ThePrivacyButtonShowsTheNoticeAndItsCloseButtonOrEscLeadsBack) {
    // The first round ends on the main panel, which is where the second has to start.
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "close button");
        ASSERT_TRUE(ui.Click("MainSettingBtn")) << ui.LastProblem();
        ASSERT_TRUE(ui.Click("YinsiBtn")) << ui.LastProblem();
        EXPECT_FALSE(Shown("SettingView"));
        ASSERT_TRUE(Shown("PrivacyView")) << "the privacy button leads to its notice";
        EXPECT_NE(TextOf("PrivacyText").find("个人信息"), std::string::npos);
        const std::size_t clicks = Clicks();
        if (byEsc) {
            // The key only goes into the input here; the panel reacts to it during the next step.
            engine::UiSystem::Of(engine).GetInput().PushKey(engine::Key::Escape, true);
            frames.Step();
        } else {
            ASSERT_TRUE(ui.Click("PrivacyCloseBtn")) << ui.LastProblem();
        }
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FALSE(Shown("PrivacyView"));
        EXPECT_TRUE(Shown("SettingView")) << "back on the settings panel";
        ASSERT_TRUE(ui.Click("SettingCloseBtn")) << ui.LastProblem();
        EXPECT_TRUE(Shown("MainView"));
    }
}

TEST_F(Menu, TheDebugScenesLeadBackToTheMenu) {
    RegisterDemoScenes(engine);
    for (const char* scene : {"DemoCity", "Demo"}) {
        SCOPED_TRACE(scene);
        engine.Scenes().LoadNow(scene);
        frames.Step();
        ASSERT_TRUE(ui.Click("BackBtn")) << ui.LastProblem();
        frames.Step();
        EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    }
}

// The headless summary names the lamp and the crates only in the scenes that have them.
TEST_F(Menu, TheRunSummaryNamesOnlyWhatTheSceneHas) {
    RegisterDemoScenes(engine);
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // second is converted to it.
    for (const auto& [scene, hasDemoParts] : {std::pair{"Demo", true}, {"ChooseScene", false}}) {
        SCOPED_TRACE(scene);
        engine.Scenes().LoadNow(scene);
        frames.Step();
        const std::string text = DescribeRun(engine, 1, 0);
        EXPECT_NE(text.find("scene '" + std::string(scene) + "', 1 frames"), std::string::npos)
            << text;
        EXPECT_NE(text.find("routines resumed"), std::string::npos) << text;
        // Comparing with the flag checks both directions: the text must be there in Demo and must
        // be absent in ChooseScene.
        EXPECT_EQ(text.find("lamp blinks") != std::string::npos, hasDemoParts) << text;
        EXPECT_EQ(text.find("first cube yaw") != std::string::npos, hasDemoParts) << text;
    }
}

TEST_F(Menu, PanelsNeverOpenedLeaveNoListenerBehindWithTheMenu) {
    engine.Scenes().LoadNow("City");
    frames.Step();
    // The mode and settings panels were never shown; a reset must not reach them (freed).
    GameMsg::Send(Msg::GAME_RESET);
    // Sent twice so that whatever the first reset left registered is called as well.
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
}

// Closing the settings panel depends on the scene the panel lives in: the menu's own panel set
// is built under each scene name.
struct CloseCase {
    const char* scene;
    // Also decides the settings panel, which is expected to stay open exactly when the main panel
    // is not shown.
    bool mainShown;
    bool resumed;
};

class SettingsClose : public MenuFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    // No shell scenes are registered, which leaves names such as City free for the menu's builder.
    SettingsClose() : MenuFixture(false) {
        engine.Scenes().Register(GetParam().scene, BuildChooseScene);
        engine.Scenes().LoadNow(GetParam().scene);
        frames.Step();
    }
};

TEST_P(SettingsClose, GoesHomeInTheMenuResumesAMatchAndOtherwiseOnlyClicks) {
    ASSERT_TRUE(ui.Click("MainSettingBtn")) << ui.LastProblem();
    std::vector<View> resumed;
    // This callback only records, so in City and Burst nothing hides the panel. The vector checks
    // the number of calls as well as the view passed.
    Part<SettingView>("SettingView").gameResume = [&resumed](View v) { resumed.push_back(v); };
    const std::size_t clicks = Clicks();
    ASSERT_TRUE(ui.Click("SettingCloseBtn")) << ui.LastProblem();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Shown("MainView"), GetParam().mainShown);
    EXPECT_EQ(Shown("SettingView"), !GetParam().mainShown) << "only the menu hides it here";
    EXPECT_EQ(resumed,
              GetParam().resumed ? std::vector<View>{View::SettingView} : std::vector<View>{});
}

// Arena covers a name that is neither the menu nor a match. The scene name becomes part of the
// test name, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scene, SettingsClose,
                         ::testing::Values(CloseCase{"ChooseScene", true, false},
                                           CloseCase{"City", false, true},
                                           CloseCase{"Burst", false, true},
                                           CloseCase{"Arena", false, false}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
}  // namespace Tarnok::testing
