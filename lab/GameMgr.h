#pragma once
// GameMgr: the lab's state machine and the story. One game: menu, intro (the scientist's seven
// story lines), the console (fusions and tests), result. Buttons (UIMgr), clip events
// (AnimationEvent), DNAMgr, SuitMgr and the stage call its Game_* steps; everyone asks
// CompareState before acting.
//
// One per scene (Instance()); a second copy destroys itself when created. Game_Load runs when
// the manager starts.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "lab/GAMESTATE.h"
#include "lab/SceneInstance.h"

namespace Vesko {

class BeginCamera;
class PlayerCamera;
class ProjectorItem;

class GameMgr final : public engine::ComponentOf<GameMgr>, public SceneInstance<GameMgr> {
public:
    static constexpr int kStoryLines = 7;
    /// Fusions of a game, and after a revive.
    static constexpr int kGameFusions = 7;
    static constexpr int kReviveFusions = 5;

    GAMESTATE state = GAMESTATE::LOAD;
    engine::Ref<BeginCamera> beginCamera;
    engine::Ref<PlayerCamera> playerCamera;
    engine::Ref<ProjectorItem> projector;
    /// The story line now due.
    int storyStep = 0;
    const std::array<std::string, kStoryLines> storyline{
        "嗨! 你好!",
        "嗯，我知道你们人类做事总是一团糟!",
        "所以在你开始工作之前，我需要告诉你一些事情。",
        "你的工作是负责完成一些怪物DNA的融合",
        "但在融合怪物，完成任务之前，你需要仔细检查它们。",
        "并且请注意，不要被你制造的怪物杀死!",
        "接下来开始你的工作吧。",
    };
    /// Set while a line is being typed; cleared when a line is shown whole and when the intro
    /// begins. (A scene value here, not a process-wide one, so every scene starts clear.)
    bool StoryLine = false;

    /// False without a manager.
    static bool CompareState(GAMESTATE s);
    static void ChangeState(GAMESTATE s);
    /// The story step of the instance (0 without one).
    static int StoryStep();

    void Game_Load();
    void Game_Menu();
    void Game_Begin();
    void Game_Story();
    void Game_Start();
    void Game_Restart();
    void Game_Check();
    void Game_Result(bool succeed);
    /// The revive after a granted advert: popups closed, Reset(5), GAME; missions kept.
    void Game_Revive();

    void OnCreated() override { Claim(*this); }
    void OnStart() override { Game_Load(); }
};

}  // namespace Vesko
