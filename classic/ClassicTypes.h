#pragma once
// The enumerations every classic scene shares: the hub's views (the index into the hub's panel
// list) and the kinds of units of the classic sandbox. Their names are the texts scripted
// sessions see.

namespace Classic {

enum class MAIN_VIEW : int {
    MAIN = 0,
    MAP = 1,
    RUN = 2,
    STAR = 3,
    WEAPON = 4,
    BATTLE = 5,
    INVADE = 6,
    SETTING = 7,
    DAILY = 8,
    NONE = 9,
};

enum class ITEM_TYPE : int {
    PAPER = 0,
    ENEMIES = 1,
    ALLIES = 2,
    SHIPS = 3,
    CONSTRUCTION = 4,
    SYRINGES = 5,
    OTHERS = 6,
};

/// "MAIN", "MAP", ... "NONE"; "NONE" for a value out of range.
const char* MainViewName(MAIN_VIEW view);

}  // namespace Classic
