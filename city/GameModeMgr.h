#pragma once
// GameModeMgr: the scene component that starts the match of its scene. When it begins it runs
// GameMgr::Game_Init with its mode and waits for GAME_LOADED (the loading screen sends it after
// its hold; a scene opened directly sends it at once); then the guide starts if one is active,
// and in Burst the first boss is asked for.

#include "city/GameMgr.h"
#include "engine/core/Component.h"

namespace Tarnok {

class GameModeMgr final : public engine::ComponentOf<GameModeMgr> {
public:
    GameMode mode = GameMode::City;

    /// Match start: Game_Init, then the GAME_LOADED registration (sent at once without a
    /// loading screen).
    void Game_Start();
    /// Listener of GAME_LOADED: guide, the Burst boss; the registration is removed.
    void Game_Loaded();
    /// True once GAME_LOADED reached the match.
    bool Loaded() const { return loaded_; }

    void OnStart() override { Game_Start(); }
    void OnDestroyed() override;

private:
    bool registered_ = false;
    bool loaded_ = false;
};

}  // namespace Tarnok
