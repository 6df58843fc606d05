#pragma once
// The Star scene: a wave arena for the ranked, endless and challenge matches. The builder reads
// the Star tables, lays out the arena, makes the templates of the enemies, bosses and allies,
// the player, the screens, and puts StarMgr, StarCanvas and the character's StarModeLink on
// them. A table that fails to load refuses the scene.
//
// Object names a script presses: Setting, SettingClose, Continue, Revive, ReviveReward, Cancel,
// Result, Retry, Home, Rank, Challenge, Endless, ModeGame, ModeRun, Rank2 (StarCanvas's button
// names), Buff1..Buff3 (the cards), Reward0..Reward3 (the in-match rewards), DialogYes/No.

namespace engine {
class Engine;
}

namespace Classic {

void BuildStarScene(engine::Engine& engine);

}  // namespace Classic
