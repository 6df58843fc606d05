#pragma once
// The names that travel on the city sandbox's message bus. The field is the code's constant, the
// string is what is sent; the comment gives the payload each name carries.

#include <string_view>

namespace Tarnok {

struct Msg {
    static constexpr std::string_view GAME_RESET = "Game_Reset";                      // none
    static constexpr std::string_view GAME_PAUSED = "Game_Paused";                    // bool
    static constexpr std::string_view GAME_MESSAGE = "Game_Message";                  // string
    static constexpr std::string_view GAME_LOADED = "Game_Loaded";                    // none
    static constexpr std::string_view GAME_HOLDER = "Game_Holder";                    // GameHolder
    static constexpr std::string_view UPDATE_GAMEINFO = "Update_GameInfo";            // none
    static constexpr std::string_view UPDATE_HEALTHINFO = "Update_HealthInfo";        // int
    static constexpr std::string_view UPDATE_WEAPONINFO = "Update_WeaponInfo";        // NewWeapon
    static constexpr std::string_view UPDATE_AMMOINFO = "Update_AmmoInfo";            // int
    static constexpr std::string_view UPDATE_DESTROYINFO = "Update_DestroyInfo";      // int
    static constexpr std::string_view UPDATE_SANDBOXSELECT = "Update_SandboxSelect";  // none
    static constexpr std::string_view UPDATE_GRAVITYMOVE =
        "Update_GravityMove";                                                   // GravityMoveState
    static constexpr std::string_view UPDATE_GETVEHICLE = "Update_GetVehicle";  // Vehicle or none
    static constexpr std::string_view UPDATE_TNTEXPLOSION = "Update_TNTExplosion";  // bool
    static constexpr std::string_view SANDBOX_PLACEITEM = "Sandbox_PlaceItem";    // world position
    static constexpr std::string_view SANDBOX_FIGHTSTATE = "Sandbox_FightState";  // bool
    static constexpr std::string_view SANDBOX_CLEARITEM = "Sandbox_ClearItem";    // none
    static constexpr std::string_view SANDBOX_TNTEXPLOSION = "Sandbox_TNTExplosion";  // none
    static constexpr std::string_view BURST_BOSSCREATE = "Burst_BossCreate";          // none
    static constexpr std::string_view BURST_BOSSDESTROY = "Burst_BossDestroy";        // none
    static constexpr std::string_view PORTAL_START = "Portal_Start";                  // PortalItem
    static constexpr std::string_view PORTAL_End = "Portal_End";                      // none
    static constexpr std::string_view GUIDE_NEXTSTEP = "Guide_NextStep";              // none
    static constexpr std::string_view GUIDE_COMPLETED = "Guide_Completed";            // none

    static constexpr std::string_view kAll[] = {
        GAME_RESET,        GAME_PAUSED,          GAME_MESSAGE,         GAME_LOADED,
        GAME_HOLDER,       UPDATE_GAMEINFO,      UPDATE_HEALTHINFO,    UPDATE_WEAPONINFO,
        UPDATE_AMMOINFO,   UPDATE_DESTROYINFO,   UPDATE_SANDBOXSELECT, UPDATE_GRAVITYMOVE,
        UPDATE_GETVEHICLE, UPDATE_TNTEXPLOSION,  SANDBOX_PLACEITEM,    SANDBOX_FIGHTSTATE,
        SANDBOX_CLEARITEM, SANDBOX_TNTEXPLOSION, BURST_BOSSCREATE,     BURST_BOSSDESTROY,
        PORTAL_START,      PORTAL_End,           GUIDE_NEXTSTEP,       GUIDE_COMPLETED};
};

}  // namespace Tarnok
