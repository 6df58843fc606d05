/*
 * Stateless lookups from the Invade enumerations to fixed texts and from a side to its opponent.
 */
#include "classic/invade/InvadeTypes.h"

namespace Classic {

// Tests for ENEMY alone, so any other value counts as the human side, as in Other and SideName.
const char* TagOf(INVADE_TYPE side) {
    return side == INVADE_TYPE::ENEMY ? "Enemy" : "Allies";
}

INVADE_TYPE Other(INVADE_TYPE side) {
    return side == INVADE_TYPE::ENEMY ? INVADE_TYPE::HUMAN : INVADE_TYPE::ENEMY;
}

const char* StateName(INVADE_STATE state) {
    switch (state) {
        case INVADE_STATE::READY:
            return "READY";
        case INVADE_STATE::DELETE:
            return "DELETE";
        case INVADE_STATE::START:
            return "START";
        case INVADE_STATE::PAUSE:
            return "PAUSE";
        case INVADE_STATE::OVER:
            return "OVER";
        // Shares the return after the switch with values outside the enumeration, so such a value
        // still gives a valid string.
        case INVADE_STATE::NONE:
            break;
    }
    return "NONE";
}

const char* PopupName(INVADE_POPUPS popup) {
    switch (popup) {
        case INVADE_POPUPS::READY:
            return "READY";
        case INVADE_POPUPS::SETTING:
            return "SETTING";
        case INVADE_POPUPS::RESULT:
            return "RESULT";
        case INVADE_POPUPS::NONE:
            break;
    }
    return "NONE";
}

const char* SideName(INVADE_TYPE side) {
    return side == INVADE_TYPE::ENEMY ? "ENEMY" : "HUMAN";
}

}  // namespace Classic
