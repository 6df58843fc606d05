/*
 * Turns the layout's start values into rig options, builds the rig and repackages it as a
 * CityPlayer. A rig that fails comes back with only its error set, and GameMgr::playerInit then
 * stays as it was.
 */
#include "city/scenes/CityPlayerSlot.h"

#include "city/GameMgr.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerRig.h"
#include "engine/core/Engine.h"

namespace Tarnok {

namespace {

PlayerRigOptions RigOptions(const CityLayoutRow& layout) {
    PlayerRigOptions options;
    options.position = {layout.playerStart[0], layout.playerStart[1], layout.playerStart[2]};
    options.yawDegrees = layout.playerYaw;
    return options;
}

// The rig's player starts with the match (Game_Init) and publishes its keys.
CityPlayer FromRig(const PlayerRig& rig) {
    CityPlayer player;
    // The scene hands this text to RefuseBuild, so a rig that failed without a message gets a
    // general one.
    if (!rig) {
        player.error = rig.error.empty() ? "the player rig was not built" : rig.error;
        return player;
    }
    player.body = rig.body;
    player.camera = rig.camera;
    player.hud = rig.hud;
    // Looks the player up when called instead of capturing a pointer, so a call after the player
    // has gone does nothing.
    GameMgr::playerInit = [] {
        if (Player* p = Player::Instance()) p->Init();
    };
    player.publish = &PublishPlayerState;
    player.describeWeapon = [](const NewWeapon& w) {
        return WeaponShown{w.type == WeaponType::Gravity, w.type == WeaponType::Prop, w.icon,
                           w.atk == WeaponAtk::Shoot, w.ammo};
    };
    return player;
}

}  // namespace

CityPlayer BuildCityPlayer(engine::Engine& engine, engine::GameObject& canvas,
                           const CityLayoutRow& layout) {
    return FromRig(BuildPlayerRig(engine, canvas, RigOptions(layout)));
}

}  // namespace Tarnok
