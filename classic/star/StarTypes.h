#pragma once
// The enumerations of the Star arena: its three variants, its popups and the match phase that
// guards the one-shot events (the item states and attack kinds are the shared ones of
// ClassicTypes.h). Their names are the texts scripted sessions see.

#include "classic/ClassicTypes.h"

namespace Classic {

enum class STAR_MODES : int { RANK = 0, ENDLESS = 1, CHALLENGE = 2 };

enum class STAR_POPUPS : int { SETTING = 0, TIPS = 1, RESULT = 2, REVIVE = 3, BUFF = 4, NONE = 5 };

/// Where a match stands. The level end (buff cards), the death and the finish each run once per
/// event: they are accepted only from the phase named beside them.
enum class STAR_PHASE : int {
    READY = 0,     ///< the start tip; nothing fights
    FIGHTING = 1,  ///< Game_Buff, Game_Over(false) and Game_Over(true) are accepted
    BUFF = 2,      ///< the cards are open; only Game_Continue leaves (and Game_Over(true))
    DEAD = 3,      ///< the player died; only Game_Revive or Game_Over(true) leave
    FINISHED = 4,  ///< the result; nothing more is paid
};

const char* StarModeName(STAR_MODES mode);
const char* StarPopupName(STAR_POPUPS popup);
const char* StarPhaseName(STAR_PHASE phase);
const char* ItemStateName(ITEM_STATE state);

}  // namespace Classic
