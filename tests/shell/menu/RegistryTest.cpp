// The view registry: which panels it takes, what a missing view does, and GAME_RESET.
#include <vector>

#include "MenuFixture.h"
#include "shell/GameMsg.h"
#include "shell/GameUI.h"
#include "shell/Msg.h"
#include "shell/ViewBase.h"

namespace Tarnok::testing {
namespace {

// Builds a scene with one GameUI and three panels, two of them of type BoxView, and lets Init
// register them. The tests then show and hide views through GameUI's static calls, clear the
// registry with GAME_RESET, and replace the scene to see that freed panels are not called.
class Registry : public MenuFixture {
protected:
    Registry() {
        // Runs inside LoadNow below, so gameUi and panels are filled by the time Init is called.
        engine.Scenes().Register("Panels", [this](engine::Engine& e) {
            const View types[] = {View::BoxView, View::BoxView, View::DeadView};
            gameUi = e.CreateObject("GameUI")->Add<GameUI>();
            for (View type : types) {
                ViewBase* panel = e.CreateObject("panel")->Add<ViewBase>();
                panel->type = type;
                panels.push_back(panel);
                gameUi->views.push_back(panel);
            }
        });
        engine.Scenes().LoadNow("Panels");
        gameUi->Init();
    }

    // Plain pointers to objects the scene owns; they dangle once another scene has been loaded.
    GameUI* gameUi = nullptr;
    std::vector<ViewBase*> panels;
};

TEST_F(Registry, OnlyTheFirstPanelOfATypeIsRegisteredAndInitialised) {
    // Stops here on a wrong size, as at() below would throw for a missing type.
    ASSERT_EQ(gameUi->viewDict.size(), 2u);
    EXPECT_EQ(gameUi->viewDict.at(View::BoxView).Get(), panels[0]);
    EXPECT_EQ(gameUi->viewDict.at(View::DeadView).Get(), panels[2]);
    EXPECT_FALSE(panels[0]->Object().ActiveSelf()) << "Init hides the panel";
    EXPECT_TRUE(panels[0]->Registered());
    EXPECT_TRUE(panels[1]->Object().ActiveSelf()) << "the second BoxView is ignored";
    EXPECT_FALSE(panels[1]->Registered());
}

TEST_F(Registry, AMissingViewIsLoggedAndItsCallbackDoesNotRun) {
    int calls = 0;
    GameUI::ShowView(View::BoxView, [&calls] { ++calls; });
    // Init has already hidden this panel, yet the callback still runs: what counts is that the
    // view is registered.
    GameUI::HideView(View::DeadView, [&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    GameUI::ShowView(View::HUDView, [&calls] { ++calls; });
    GameUI::HideView(View::MessageView, [&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    std::vector<std::string> missing;
    for (const std::string& line : log.Texts(engine::LogLevel::Info)) {
        if (line.starts_with("未找到")) missing.push_back(line);
    }
    EXPECT_EQ(missing,
              (std::vector<std::string>{"未找到HUDView视图!!!", "未找到MessageView视图!!!"}));
}

TEST_F(Registry, GameResetClearsEveryPanelAndEmptiesTheRegistry) {
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_TRUE(gameUi->viewDict.empty());
    EXPECT_FALSE(panels[0]->Registered());
    EXPECT_FALSE(panels[2]->Registered());
    // Without a callback, the log line alone shows that the lookup failed.
    GameUI::ShowView(View::BoxView);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "未找到BoxView视图!!!"));

    // Registered again, the registry works as before and a second reset clears it again.
    gameUi->Init();
    EXPECT_EQ(gameUi->viewDict.size(), 2u);
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_TRUE(gameUi->viewDict.empty());
}

TEST_F(Registry, PanelsGoneWithTheirSceneAreNoLongerCalledByAReset) {
    engine.Scenes().LoadNow("ChooseScene");  // destroys the panels without a reset
    frames.Step();
    GameMsg::Send(Msg::GAME_RESET);  // must not reach the freed panels (sanitizer builds)
    // gameUi went with its scene; Instance() now gives the one the menu brought.
    ASSERT_NE(GameUI::Instance(), nullptr);
    EXPECT_TRUE(GameUI::Instance()->viewDict.empty()) << "the menu's own registry was cleared";
}

}  // namespace
}  // namespace Tarnok::testing
