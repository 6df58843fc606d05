/*
 * Gives a panel value its fixed text; the strings are literals, so callers may keep the pointer
 * and must not free it.
 */
#include "classic/battle/BattleTypes.h"

namespace Classic {

const char* BattlePopupName(BATTLE_POPUPS popup) {
    switch (popup) {
        case BATTLE_POPUPS::SETTING:
            return "SETTING";
        case BATTLE_POPUPS::RESULT:
            return "RESULT";
        case BATTLE_POPUPS::NONE:
            return "NONE";
    }
    return "NONE";
}

}  // namespace Classic
