#pragma once
// The enumerations every classic scene shares: the hub's views (the index into the hub's panel
// list), the kinds, states and attacks of the classic sandbox units, the scene a character plays
// in and its weapon kinds. Their names are the texts scripted sessions see.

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

enum class ITEM_STATE : int {
    IDLE = 0,
    MOVE = 1,
    ATTACK = 2,
    DEATH = 3,
    NONE = 4,
};

enum class ATTACK_TYPE : int {
    NONE = 0,
    MELEE = 1,
    RANGE = 2,
};

/// The scene a classic character plays in: Sandbox is the free-roam scene "Game".
enum class GAMEMODE : int {
    Sandbox = 0,
    Run = 1,
    Star = 2,
    Battle = 3,
    Invade = 4,
};

enum class WEAPON_TYPE : int {
    GRAVY = 0,
    MAIN = 1,
    SERINGE = 2,
    WATER = 3,
    FIRE = 4,
    OTHER = 5,
};

/// "PAPER" ... "OTHERS"; "NONE" out of range. The sandbox logs and stored unlock keys use it.
const char* ItemTypeName(ITEM_TYPE type);
/// "Sandbox" ... "Invade"; "Sandbox" out of range.
const char* GameModeName(GAMEMODE mode);

}  // namespace Classic
