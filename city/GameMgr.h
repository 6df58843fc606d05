#pragma once
// GameMgr: the match controller of the city sandbox, static members only. The match's
// GameModeMgr starts it (Game_Init); panels pause and resume it; the voxel engine reports debris
// to its destroy score through the engine service it registers (Frangor::IDestroyScore), and the
// score animates on the HUD through UPDATE_DESTROYINFO. Restart and home leave the match through
// the loading screen or straight to the menu.
//
// Main thread only. The statics belong to the running match: Game_Init sets them all.

#include <functional>
#include <string_view>

#include "shell/View.h"

namespace engine {
class Engine;
}

namespace Tarnok {

enum class GameState { None = 0, Loading = 1, Gaming = 2, Paused = 3, overed = 4 };
/// The value's name is also the scene's name.
enum class GameMode { City = 0, Burst = 1 };

std::string_view ToName(GameState state);
std::string_view ToName(GameMode mode);

class GameMgr {
public:
    static inline GameMode mode = GameMode::City;
    static inline GameState state = GameState::None;
    /// Free erases left; 1 at match start.
    static inline int EraseCount = 0;
    /// The destroy score, also spent on paid entries.
    static inline int DestroyScore = 0;

    /// Puts the match's player in play (Player::Init); set by the scene that built the player.
    static inline std::function<void()> playerInit;

    /// GameUI init, score 0, mode, Gaming, one free erase, the three play panels shown, the
    /// player initialised, the score service registered on `engine`, UPDATE_GAMEINFO.
    static void Game_Init(engine::Engine& engine, GameMode gameMode);
    static void Game_Paused();
    /// Shows `view`, then pauses.
    static void Game_Paused(View view);
    /// Gaming again and GAME_PAUSED false. A match that ended meanwhile (a death behind a
    /// panel) stays over: the units resume, the player's controls stay off.
    static void Game_Resume();
    /// Hides `view`, then resumes.
    static void Game_Resume(View view);
    /// The player's death: overed, the sandbox battle ends (its flag too, so a blow after a
    /// revival starts the next one), the play panels go.
    static void Game_Over();
    /// After the death screen's advert: Gaming, the death screen goes, the player stands up
    /// and the three play panels come back once it stands.
    static void Game_Revive();
    /// GAME_RESET, the bus emptied, the mode's scene again (through the loading screen with no
    /// minimum time when there is one).
    static void Game_Restart(engine::Engine& engine);
    /// GAME_RESET, the bus emptied, the menu loaded directly.
    static void Game_Home(engine::Engine& engine);
    /// Clears every placed object; the free erase is used up unless `rewarded`.
    static void Game_Erase(bool rewarded);
    /// Adds `add` to the score at once and animates the shown value from the old total over
    /// clamp(add × 0.02, 0.02, 0.5) s (ease-out sine, real time), sending UPDATE_DESTROYINFO
    /// with every step. Overlapping animations each run from their own start.
    static void Game_DestroyScore(int add);
    static bool CompareState(GameState s) { return state == s; }

    /// Seconds the score animation of `add` points takes.
    static double ScoreSeconds(int add);
};

}  // namespace Tarnok
