#pragma once
// The names that travel on the city sandbox's message bus, each with the payload type it carries.
// A field is a `MsgName<T>`: the string that is sent plus, in its type, the payload (`void`: none).
// `GameMsg` reads that type, so registering a listener of another payload under a name, or sending
// a value that does not convert to the name's payload, does not compile. Code that builds a key at
// run time passes a plain string and gets the bus's run-time rules instead (a mismatch passes
// silently).

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace Tarnok {

// Payload classes of the games; listeners and senders see them by pointer, empty for none.
class NewWeapon;
class Vehicle;
class GameHolder;
class PortalItem;
class GravityMoveState;

/// A message name whose payload type is `T` (`void`: none). Converts to its string.
template <typename T>
struct MsgName {
    using Payload = T;
    std::string_view name;

    constexpr operator std::string_view() const { return name; }  // NOLINT: the key is its string
    friend constexpr bool operator==(const MsgName& a, std::string_view b) { return a.name == b; }
};

struct Msg {
    static constexpr MsgName<void> GAME_RESET{"Game_Reset"};
    static constexpr MsgName<bool> GAME_PAUSED{"Game_Paused"};  // true: paused
    static constexpr MsgName<std::string> GAME_MESSAGE{"Game_Message"};
    static constexpr MsgName<void> GAME_LOADED{"Game_Loaded"};
    static constexpr MsgName<GameHolder*> GAME_HOLDER{"Game_Holder"};
    static constexpr MsgName<void> UPDATE_GAMEINFO{"Update_GameInfo"};
    static constexpr MsgName<int> UPDATE_HEALTHINFO{"Update_HealthInfo"};
    static constexpr MsgName<NewWeapon*> UPDATE_WEAPONINFO{"Update_WeaponInfo"};
    static constexpr MsgName<int> UPDATE_AMMOINFO{"Update_AmmoInfo"};
    static constexpr MsgName<int> UPDATE_DESTROYINFO{"Update_DestroyInfo"};
    static constexpr MsgName<void> UPDATE_SANDBOXSELECT{"Update_SandboxSelect"};
    static constexpr MsgName<GravityMoveState*> UPDATE_GRAVITYMOVE{"Update_GravityMove"};
    static constexpr MsgName<Vehicle*> UPDATE_GETVEHICLE{"Update_GetVehicle"};   // empty: none
    static constexpr MsgName<bool> UPDATE_TNTEXPLOSION{"Update_TNTExplosion"};   // button shown
    static constexpr MsgName<glm::vec3> SANDBOX_PLACEITEM{"Sandbox_PlaceItem"};  // world position
    static constexpr MsgName<bool> SANDBOX_FIGHTSTATE{"Sandbox_FightState"};
    static constexpr MsgName<void> SANDBOX_CLEARITEM{"Sandbox_ClearItem"};
    static constexpr MsgName<void> SANDBOX_TNTEXPLOSION{"Sandbox_TNTExplosion"};
    static constexpr MsgName<void> BURST_BOSSCREATE{"Burst_BossCreate"};
    static constexpr MsgName<void> BURST_BOSSDESTROY{"Burst_BossDestroy"};
    static constexpr MsgName<PortalItem*> PORTAL_START{"Portal_Start"};
    static constexpr MsgName<void> PORTAL_End{"Portal_End"};
    static constexpr MsgName<void> GUIDE_NEXTSTEP{"Guide_NextStep"};
    static constexpr MsgName<void> GUIDE_COMPLETED{"Guide_Completed"};

    static constexpr std::string_view kAll[] = {
        GAME_RESET,        GAME_PAUSED,          GAME_MESSAGE,         GAME_LOADED,
        GAME_HOLDER,       UPDATE_GAMEINFO,      UPDATE_HEALTHINFO,    UPDATE_WEAPONINFO,
        UPDATE_AMMOINFO,   UPDATE_DESTROYINFO,   UPDATE_SANDBOXSELECT, UPDATE_GRAVITYMOVE,
        UPDATE_GETVEHICLE, UPDATE_TNTEXPLOSION,  SANDBOX_PLACEITEM,    SANDBOX_FIGHTSTATE,
        SANDBOX_CLEARITEM, SANDBOX_TNTEXPLOSION, BURST_BOSSCREATE,     BURST_BOSSDESTROY,
        PORTAL_START,      PORTAL_End,           GUIDE_NEXTSTEP,       GUIDE_COMPLETED};
};

}  // namespace Tarnok
