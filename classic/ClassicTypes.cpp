/*
 * Maps enum values to fixed texts by using each value as an index into a table, so the table order
 * must follow the enumerators.
 */
#include "classic/ClassicTypes.h"

namespace Classic {

const char* MainViewName(MAIN_VIEW view) {
    static constexpr const char* kNames[] = {"MAIN",   "MAP",    "RUN",     "STAR",  "WEAPON",
                                             "BATTLE", "INVADE", "SETTING", "DAILY", "NONE"};
    const int index = static_cast<int>(view);
    // The bound repeats the table's length and must change with it; a value of 12 gives "NONE".
    return index >= 0 && index < 10 ? kNames[index] : "NONE";
}

const char* ItemTypeName(ITEM_TYPE type) {
    static constexpr const char* kNames[] = {"PAPER",        "ENEMIES",  "ALLIES", "SHIPS",
                                             "CONSTRUCTION", "SYRINGES", "OTHERS"};
    const int index = static_cast<int>(type);
    // ITEM_TYPE has no NONE member, so that text marks an invalid type.
    return index >= 0 && index < 7 ? kNames[index] : "NONE";
}

const char* GameModeName(GAMEMODE mode) {
    static constexpr const char* kNames[] = {"Sandbox", "Run", "Star", "Battle", "Invade"};
    const int index = static_cast<int>(mode);
    return index >= 0 && index < 5 ? kNames[index] : "Sandbox";
}

}  // namespace Classic
