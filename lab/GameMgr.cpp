/*
 * Moves the lab from menu through intro and console to a result and back, by writing `state` and
 * then telling the views, cameras, stage and managers to match. Game_Load leads straight into
 * Game_Menu, Game_Begin resets the story that Game_Story walks through, and Game_Check decides
 * between a result and a return to GAME. Every collaborator is looked up at the moment of use and
 * skipped when absent, so a scene with fewer parts still changes state.
 */
#include "lab/GameMgr.h"

#include "engine/base/Log.h"
#include "lab/BeginCamera.h"
#include "lab/DNAMgr.h"
#include "lab/MissionMgr.h"
#include "lab/PlayerCamera.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/Transition.h"
#include "lab/UIMgr.h"

namespace Vesko {

// Without a manager the answer is false for every state, so a false result does not prove that
// some other state holds.
bool GameMgr::CompareState(GAMESTATE s) {
    const GameMgr* game = Instance();
    return game != nullptr && game->state == s;
}

// Writes the field alone: no view, camera or counter follows, unlike the Game_* steps.
void GameMgr::ChangeState(GAMESTATE s) {
    if (GameMgr* game = Instance()) game->state = s;
}

int GameMgr::StoryStep() {
    const GameMgr* game = Instance();
    return game != nullptr ? game->storyStep : 0;
}

void GameMgr::Game_Load() {
    state = GAMESTATE::LOAD;
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayBgm(sound->sounds.bgm);
    if (MissionMgr* missions = MissionMgr::Instance()) missions->SetMissions();
    Game_Menu();
}

void GameMgr::Game_Menu() {
    state = GAMESTATE::MENU;
    if (BeginCamera* intro = beginCamera.Get()) intro->Show();
    if (DNAMgr* dna = DNAMgr::Instance()) dna->StopFusion();
    // Locking the sliders sets them to 0, which stops any test still running on the stage.
    if (UIMgr* ui = UIMgr::Instance()) ui->Set_AdjustState(false);
    if (PlayerCamera* console = playerCamera.Get()) console->Hide();
    if (ProjectorItem* stage = projector.Get()) stage->Hide();
    if (SuitMgr* suit = SuitMgr::Instance()) suit->Clear_Suits();
    // Handed to the fade when there is one, otherwise run at once, so the menu view has a way up
    // in both cases. It captures `this`, so the manager must still exist when the fade calls it.
    auto start = [this] {
        if (BeginCamera* intro = beginCamera.Get()) intro->Movement(0);
        if (UIMgr* ui = UIMgr::Instance()) ui->Show_MenuView();
    };
    UIMgr* ui = UIMgr::Instance();
    if (Transition* fade = ui != nullptr ? ui->transition.Get() : nullptr)
        fade->Hide(start, nullptr);
    else
        start();
}

void GameMgr::Game_Begin() {
    if (state == GAMESTATE::BEGIN) return;
    state = GAMESTATE::BEGIN;
    if (UIMgr* ui = UIMgr::Instance()) ui->Show_BeginView();
    if (BeginCamera* intro = beginCamera.Get()) intro->Movement(1);
    StoryLine = false;
    storyStep = 0;
}

void GameMgr::Game_Story() {
    // The story belongs to the intro; a late call (a held button, a stray event) is ignored,
    // as is any call once the last line has handed over to the console.
    if (state != GAMESTATE::BEGIN && state != GAMESTATE::STORY) return;
    if (storyStep >= kStoryLines) return;
    state = GAMESTATE::STORY;
    UIMgr* ui = UIMgr::Instance();
    if (!StoryLine) {
        if (ui != nullptr) ui->Show_Storyline(storyline[static_cast<std::size_t>(storyStep)]);
    } else if (storyStep >= kStoryLines - 1) {
        StoryLine = false;
        storyStep = kStoryLines;
        if (ui != nullptr) {
            ui->StopStory();
            ui->Hide_Storyline();
        }
        if (BeginCamera* intro = beginCamera.Get()) intro->Movement(3);
    } else {
        if (ui != nullptr) ui->Show_Storyline(storyline[static_cast<std::size_t>(storyStep)]);
        ++storyStep;
    }
}

void GameMgr::Game_Start() {
    // A repeated call must stop here, or it would clear the suits and reset the fusions in the
    // middle of a game.
    if (state == GAMESTATE::GAME) return;
    state = GAMESTATE::GAME;
    if (UIMgr* ui = UIMgr::Instance()) ui->Show_GameView();
    if (SuitMgr* suit = SuitMgr::Instance()) suit->Clear_Suits();
    if (DNAMgr* dna = DNAMgr::Instance()) dna->Reset(kGameFusions);
    if (PlayerCamera* console = playerCamera.Get()) console->Show();
    if (BeginCamera* intro = beginCamera.Get()) intro->Hide();
    if (ProjectorItem* stage = projector.Get()) stage->Show();
}

void GameMgr::Game_Restart() {
    // The state changes inside the callback, so until the fade runs it the old state still holds.
    // Missions are set anew here, which Game_Start does not do.
    auto complete = [this] {
        state = GAMESTATE::GAME;
        if (MissionMgr* missions = MissionMgr::Instance()) missions->SetMissions();
        if (UIMgr* ui = UIMgr::Instance()) ui->Show_GameView();
        if (SuitMgr* suit = SuitMgr::Instance()) suit->Clear_Suits();
        if (DNAMgr* dna = DNAMgr::Instance()) dna->Reset(kGameFusions);
        if (PlayerCamera* console = playerCamera.Get()) console->Show();
        if (BeginCamera* intro = beginCamera.Get()) intro->Hide();
    };
    UIMgr* ui = UIMgr::Instance();
    if (Transition* fade = ui != nullptr ? ui->transition.Get() : nullptr)
        fade->Show(complete, nullptr);
    else
        complete();
}

void GameMgr::Game_Check() {
    if (state == GAMESTATE::MENU) return;
    const MissionMgr* missions = MissionMgr::Instance();
    const DNAMgr* dna = DNAMgr::Instance();
    // Missions are tested before the fusion count: if the last fusion completes them and leaves
    // combinCount at 0, the game is won, not lost.
    if (missions != nullptr && missions->completedAll) {
        Game_Result(true);
    } else if (dna != nullptr && dna->combinCount <= 0) {
        Game_Result(false);
    } else {
        state = GAMESTATE::GAME;
    }
}

void GameMgr::Game_Result(bool succeed) {
    // The first result stands; a later call cannot turn a win into a loss or show the view twice.
    if (state == GAMESTATE::RESULT) return;
    state = GAMESTATE::RESULT;
    if (UIMgr* ui = UIMgr::Instance()) ui->Show_ResultView(succeed);
}

void GameMgr::Game_Revive() {
    if (state != GAMESTATE::RESULT) {
        engine::Log::Warning("GameMgr: a revive outside the result is ignored");
        return;
    }
    if (UIMgr* ui = UIMgr::Instance()) ui->Show_Popup(POPUPS::NONE);
    if (DNAMgr* dna = DNAMgr::Instance()) dna->Reset(kReviveFusions);
    // Leaving RESULT also lets Game_Result act again when the revived game ends.
    state = GAMESTATE::GAME;
}

}  // namespace Vesko
