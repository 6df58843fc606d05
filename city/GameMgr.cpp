#include "city/GameMgr.h"

#include <algorithm>
#include <memory>

#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "shell/GameMsg.h"
#include "shell/GameUI.h"
#include "shell/Msg.h"
#include "shell/NewLoadScene.h"
#include "voxel/VoxelObjHooks.h"

namespace Tarnok {

namespace {

// The voxel engine reaches the score through this service; it forwards to the statics.
class DestroyScoreService final : public Frangor::IDestroyScore {
public:
    void Game_DestroyScore(int add) override { GameMgr::Game_DestroyScore(add); }
};

}  // namespace

std::string_view ToName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Gaming:
            return "Gaming";
        case GameState::Paused:
            return "Paused";
        case GameState::overed:
            return "overed";
    }
    return "None";
}

std::string_view ToName(GameMode mode) {
    return mode == GameMode::Burst ? "Burst" : "City";
}

void GameMgr::Game_Init(engine::Engine& engine, GameMode gameMode) {
    if (GameUI* ui = GameUI::Instance()) ui->Init();
    DestroyScore = 0;
    mode = gameMode;
    state = GameState::Gaming;
    EraseCount = 1;
    engine.SetService<Frangor::IDestroyScore>(std::make_unique<DestroyScoreService>());
    GameUI::ShowView(View::PlayerView);
    GameUI::ShowView(View::MessageView);
    GameUI::ShowView(View::HUDView);
    if (playerInit) playerInit();
    GameMsg::Send(Msg::UPDATE_GAMEINFO);
}

void GameMgr::Game_Paused() {
    state = GameState::Paused;
    GameMsg::Send(Msg::GAME_PAUSED, true);
}

void GameMgr::Game_Paused(View view) {
    GameUI::ShowView(view);
    Game_Paused();
}

void GameMgr::Game_Resume() {
    if (state != GameState::overed) state = GameState::Gaming;
    GameMsg::Send(Msg::GAME_PAUSED, false);
}

void GameMgr::Game_Resume(View view) {
    GameUI::HideView(view);
    Game_Resume();
}

void GameMgr::Game_Over() {
    state = GameState::overed;
    // The manager starts a battle only while its flag is down: the notice alone would leave it
    // up, and no blow after a revival could start the next battle.
    if (NewSandboxMgr* sandbox = NewSandboxMgr::Instance()) sandbox->fighting = false;
    GameMsg::Send(Msg::SANDBOX_FIGHTSTATE, false);
    GameUI::HideView(View::PlayerView);
    GameUI::HideView(View::HUDView);
}

void GameMgr::Game_Revive() {
    state = GameState::Gaming;
    GameUI::HideView(View::DeadView);
    Player* player = Player::Instance();
    if (player == nullptr) {
        engine::Log::Warning("Game_Revive: no player in the match");
        return;
    }
    player->Revive([] {
        GameUI::ShowView(View::PlayerView);
        GameUI::ShowView(View::MessageView);
        GameUI::ShowView(View::HUDView);
    });
}

void GameMgr::Game_Restart(engine::Engine& engine) {
    GameMsg::Send(Msg::GAME_RESET);
    GameMsg::Clear();
    const std::string scene(ToName(mode));
    if (NewLoadScene* loading = NewLoadScene::Instance())
        loading->Load(scene, 0.0);
    else
        engine.Scenes().Load(scene);
}

void GameMgr::Game_Home(engine::Engine& engine) {
    GameMsg::Send(Msg::GAME_RESET);
    GameMsg::Clear();
    engine.Scenes().Load("ChooseScene");
}

void GameMgr::Game_Erase(bool rewarded) {
    engine::Log::Info("清除沙盒对象");
    if (!rewarded) --EraseCount;
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("已清除所有对象"));
    GameMsg::Send(Msg::SANDBOX_CLEARITEM);
    GameMsg::Send(Msg::UPDATE_GAMEINFO);
}

double GameMgr::ScoreSeconds(int add) {
    return std::clamp(add * 0.02, 0.02, 0.5);
}

void GameMgr::Game_DestroyScore(int add) {
    const int from = DestroyScore;
    DestroyScore = from + add;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        GameMsg::Send(Msg::UPDATE_DESTROYINFO, DestroyScore);
        return;
    }
    // The shown value lives with its own animation, so overlapping ones each run from their
    // own start. Bound to the match's view registry rather than the calling component: the
    // building emptied by the cut that scored must not take its score animation with it.
    auto shown = std::make_shared<int>(from);
    engine::Tween tween =
        engine::Tweens::Of(*engine)
            .Int([shown] { return *shown; }, [shown](int v) { *shown = v; }, from + add,
                 ScoreSeconds(add))
            .SetEase(engine::Ease::OutSine)
            .SetClock(engine::ClockKind::Real)
            .OnUpdate([shown] { GameMsg::Send(Msg::UPDATE_DESTROYINFO, *shown); });
    if (GameUI* ui = GameUI::Instance()) tween.SetTarget(ui->ObjectHandle());
}

}  // namespace Tarnok
