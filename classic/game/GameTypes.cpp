/*
 * Maps control sets and popups to constant strings through plain switches that keep no state.
 */
#include "classic/game/GameTypes.h"

namespace Classic {

const char* GameControlsName(GAME_CONTROLS controls) {
    switch (controls) {
        case GAME_CONTROLS::CHARACTER:
            return "CHARACTER";
        case GAME_CONTROLS::SHIP:
            return "SHIP";
        case GAME_CONTROLS::TURRET:
            return "TURRET";
        // NONE and an integer cast from outside the enum, such as 7, both end at the shared return
        // below.
        case GAME_CONTROLS::NONE:
            break;
    }
    return "NONE";
}

const char* GamePopupsName(GAME_POPUPS popup) {
    switch (popup) {
        case GAME_POPUPS::SETTING:
            return "SETTING";
        case GAME_POPUPS::SANDBOX:
            return "SANDBOX";
        case GAME_POPUPS::DEATH:
            return "DEATH";
        case GAME_POPUPS::NONE:
            break;
    }
    return "NONE";
}

}  // namespace Classic
