#pragma once
// GAMESTATE: the lab's state machine (GameMgr holds it). Capsules move only in GAME, the console
// ignores taps in COMBINING and RESULT, a base monster goes on the stage only in GAME.

#include <string_view>

namespace Vesko {

enum class GAMESTATE : int {
    LOAD = 0,
    MENU = 1,
    BEGIN = 2,
    STORY = 3,
    GAME = 4,
    COMBINING = 5,
    TESTING = 6,
    RESULT = 7,
};

/// "LOAD" ... "RESULT" (the state's name in the session report); "?" outside the enumeration.
constexpr std::string_view GameStateName(GAMESTATE state) {
    switch (state) {
        case GAMESTATE::LOAD:
            return "LOAD";
        case GAMESTATE::MENU:
            return "MENU";
        case GAMESTATE::BEGIN:
            return "BEGIN";
        case GAMESTATE::STORY:
            return "STORY";
        case GAMESTATE::GAME:
            return "GAME";
        case GAMESTATE::COMBINING:
            return "COMBINING";
        case GAMESTATE::TESTING:
            return "TESTING";
        case GAMESTATE::RESULT:
            return "RESULT";
    }
    return "?";
}

}  // namespace Vesko
