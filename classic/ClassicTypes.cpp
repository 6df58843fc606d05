#include "classic/ClassicTypes.h"

namespace Classic {

const char* MainViewName(MAIN_VIEW view) {
    static constexpr const char* kNames[] = {"MAIN",   "MAP",    "RUN",     "STAR",  "WEAPON",
                                             "BATTLE", "INVADE", "SETTING", "DAILY", "NONE"};
    const int index = static_cast<int>(view);
    return index >= 0 && index < 10 ? kNames[index] : "NONE";
}

}  // namespace Classic
