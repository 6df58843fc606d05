#pragma once
// The Game scene's screen, built in one call: the control sets (on foot, ship, turret), the
// popups (settings, the sandbox panel with its seven tabs, death), the advert dialog and toast,
// and the guide's mask, hand and tips. Every control is named for a script: the buttons by their
// Button_Click names ("Setting", "SettingClose", "Erase", "Revive", "ReviveReward", "Retry",
// "Home", "ModeRun", "ModeStar"), except the three the guide names ("Sandbox_Btn" opens the
// sandbox panel, "Close_Btn" closes it, "MainGun" takes the main gun); the tabs "Paper",
// "Enemies", "Allies", "Ships", "Construction", "Syringes", "Others"; the entries of the open tab
// "SelectItem (0)", "SelectItem (1)", ...; the vehicle buttons "Enter", "Exit", "ShipFire",
// "ShipLeft", "ShipRight", "ShipNitro", "TurretFire" (press: the Down event, release: the Up);
// the reward buttons "EnergyReward", "WeaponReward", "Titan"; the weapon buttons "Gravy",
// "MainGun", "OtherGun"; the pads "MoveStick", "LookPad", "ShipStick", "ShipLook", "TurretLook";
// the guide's "Tips_1"; the dialog's "DialogYes" / "DialogNo".

#include <array>

#include "classic/game/GameTables.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

class GameCanvas;
class GuideMgr;
class MessageMgr;
class SandboxUIParent;

struct GameScreen {
    GameCanvas* canvas = nullptr;
    GuideMgr* guide = nullptr;
    MessageMgr* messages = nullptr;
    std::array<SandboxUIParent*, 7> tabs{};
    engine::ObjectRef root;
    engine::ObjectRef moveStick;
    engine::ObjectRef lookPad;
    engine::ObjectRef shootBtn;
    engine::ObjectRef gravyBtn;
    engine::ObjectRef jumpBtn;
    engine::ObjectRef eraseVideo;  ///< the "needs an advert" marker on the erase button
};

GameScreen BuildGameScreen(engine::Engine& engine, const GameTables& tables);

}  // namespace Classic
