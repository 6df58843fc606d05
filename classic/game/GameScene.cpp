/*
 * Assembles the free-roam scene in one pass, where each step feeds the next: the screen goes into
 * the character, the character's explosion and ship bullet into the world, and the world with the
 * bullets into the sandbox. Missing tables, a character that was not built or a failed navigation
 * bake refuse the build and return at once. Last comes a GameState object, whose callback reads
 * the live singletons each time it runs.
 */
#include "classic/game/GameScene.h"

#include <algorithm>
#include <string>

#include "classic/ClassicTables.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/MessageMgr.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/GamePlayer.h"
#include "classic/game/GameSandbox.h"
#include "classic/game/GameSandboxLink.h"
#include "classic/game/GameScreen.h"
#include "classic/game/GameTables.h"
#include "classic/game/GameWorld.h"
#include "classic/game/GuideMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/game/SandboxActor.h"
#include "classic/game/SandboxMgrActor.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioState.h"
#include "engine/nav/NavService.h"
#include "engine/resources/PackagedFiles.h"

namespace Classic {

namespace {

// What the Game scene tells scripted sessions.
class GameState final : public engine::ComponentOf<GameState> {
public:
    // Filled in after the component is added; the callback reads it through `this` when it runs,
    // so the later value is the one published.
    int map = 0;
    // Held as a member because the registered callback captures `this` and must not outlive the
    // component.
    engine::ScenarioState::Token token;
    void OnCreated() override {
        token = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
            state.Set("mode", "Game");
            state.Set("paused", DataMgr::paused);
            state.Set("coins", DataMgr::ReviveCoinCount());
            state.Set("map", map);
            // The player keys are set just while a player exists, whereas the canvas, message and
            // sandbox keys below fall back to NONE, empty or false.
            if (const PlayerActor* player = PlayerActor::Current()) {
                state.Set("player.health", player->Health());
                state.Set("player.weapon", player->MainWeaponId());
                state.Set("player.dead", player->Dead());
            }
            const GameCanvas* canvas = GameCanvas::Instance();
            state.Set("popup", canvas != nullptr ? GamePopupsName(canvas->Popup()) : "NONE");
            state.Set("controls", canvas != nullptr ? GameControlsName(canvas->Control()) : "NONE");
            const engine::GameObject* enter = canvas != nullptr ? canvas->enterBtn.Get() : nullptr;
            state.Set("enter", enter != nullptr && enter->ActiveInHierarchy());
            const MessageMgr* messages = MessageMgr::Instance();
            state.Set("message", messages != nullptr ? messages->ToastText() : std::string());
            state.Set("dialog", messages != nullptr && messages->DialogOpen());
            state.Set("EraseCount", DataMgr::EraseCount());
            const SandboxActor* sandbox = SandboxActor::Current();
            state.Set("fighting", sandbox != nullptr && sandbox->Fighting());
            state.Set("guide.tip", GuideMgr::TipIndex());
            state.Set("guiding", GuideMgr::Guiding());
        });
    }
};

}  // namespace

int ClampedGameMap() {
    const int asked = DataMgr::GameMapIndex;
    // With three maps, 5 becomes 2 and -1 becomes 0. The result is stored back so that later
    // readers of GameMapIndex agree with the map that was built.
    const int map = std::clamp(asked, 0, kGameMapCount - 1);
    if (map != asked) {
        engine::Log::Warning("Game: no map " + std::to_string(asked) + "; map " +
                             std::to_string(map) + " is played");
        DataMgr::GameMapIndex = map;
    }
    return map;
}

void BuildGameScene(engine::Engine& e) {
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    const int map = ClampedGameMap();
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("Game: no packaged folder");
        return;
    }
    const GameTables tables = LoadGameTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild("Game: " + tables.error);
        return;
    }

    const ClassicTables classic = LoadClassicTables(*files);
    if (!classic) {
        e.Scenes().RefuseBuild("Game: " + classic.error);
        return;
    }

    GameScreen screen = BuildGameScreen(e, tables);
    const GamePlayer player = BuildGamePlayer(e, screen, classic.weapons, glm::vec3(0, 1, 0));
    if (!player.player) {
        e.Scenes().RefuseBuild("Game: the character could not be built");
        return;
    }
    GameWorld world = BuildGameWorld(e, map, player.explosion, player.shipBullet);
    // Baked once the world stands, and before the sandbox adds its templates to the scene.
    if (!engine::NavService::Of(e).Bake()) {
        e.Scenes().RefuseBuild("Game: the navigation mesh of map " + std::to_string(map) +
                               " did not bake");
        return;
    }
    // The character was built at (0, 1, 0), before the maps existed, so it is moved now. A spawn
    // at (10, 2, 5) gives (10, 3, 5); without a spawn it stands at (0, 1, 0).
    if (engine::GameObject* body = player.player.Get()) {
        const engine::GameObject* spawn = world.maps[static_cast<std::size_t>(map)].spawn.Get();
        body->SetPosition((spawn != nullptr ? spawn->Position() : glm::vec3(0.0f)) +
                          glm::vec3(0, 1.0f, 0));
    }

    SandboxMgr* sandbox = BuildGameSandbox(e, world, player.enemyBullet, player.bullet);
    sandbox->Object().Add<SandboxMgrActor>();
    sandbox->Object().Add<GameSandboxLink>();
    sandbox->video = screen.eraseVideo;
    // Starting state of the marker on the Erase button: shown at a count of 0 or less, hidden from
    // 1 up.
    if (engine::GameObject* marker = screen.eraseVideo.Get())
        marker->SetActive(DataMgr::EraseCount() <= 0);

    e.CreateObject("GameState")->Add<GameState>()->map = map;
}

}  // namespace Classic
