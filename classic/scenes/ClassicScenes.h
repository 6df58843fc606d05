#pragma once
// The classic scenes and the hub: `Loading` (the bar every classic switch passes through) and
// the registration of the modes' scenes (`Star`, `Invade`, `Battle`, `Run`, `Game`), each built
// in its own folder. The hub is built into the menu scene by BuildClassicHub, hidden, and opened
// by the menu's "ClassicBtn".
//
// Object names a script presses: every hub button by its Button_Click name (Sandbox, Run, Star,
// Battle, Invade, Setting, Daily, the *Close buttons, Map1..3, Run1..3, Star1..3, Prev, Next,
// Selected, Buy, CoinReward, BattleStart, InvadeLeft, InvadeRight, Stars30, Stars60,
// InvadeReward, GetDaily, Rank1, Rank2), plus Level1..Level9 (the page's level buttons),
// Weapon0..Weapon12 (the weapon list), BattleMap1/2 and BattleTeam1/2 (toggles), RankTab1/2,
// RankClose, DialogYes, DialogNo, LangBtn and HubBack.

#include <functional>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

class MainMgr;

/// Registers Loading, Star, Invade, Battle, Run and Game (the free-roam scene, classic/game).
void RegisterClassicScenes(engine::Engine& engine);

/// Builds the hidden hub on its own canvas in the scene being built; `onLeave` runs when the
/// player leaves it for the menu. Opens it at once when Loading handed a classic scene back.
/// Null (the reason logged, the scene refused) when its tables do not load.
MainMgr* BuildClassicHub(engine::Engine& engine, std::function<void()> onLeave);

void BuildLoadingScene(engine::Engine& engine);

}  // namespace Classic
