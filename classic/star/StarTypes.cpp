/*
 * Maps the values of four enumerations to string literals, so the returned pointers stay valid for
 * the whole program and must not be freed. The switches have no default, which lets a compiler
 * warn when a new enumerator lacks a case. The return after each switch serves a value outside the
 * enumeration, such as one cast from an int: modes fall back to RANK, phases to READY, popups and
 * item states to NONE.
 */
#include "classic/star/StarTypes.h"

namespace Classic {

const char* StarModeName(STAR_MODES mode) {
    switch (mode) {
        case STAR_MODES::RANK:
            return "RANK";
        case STAR_MODES::ENDLESS:
            return "ENDLESS";
        case STAR_MODES::CHALLENGE:
            return "CHALLENGE";
    }
    return "RANK";
}

const char* StarPopupName(STAR_POPUPS popup) {
    switch (popup) {
        case STAR_POPUPS::SETTING:
            return "SETTING";
        case STAR_POPUPS::TIPS:
            return "TIPS";
        case STAR_POPUPS::RESULT:
            return "RESULT";
        case STAR_POPUPS::REVIVE:
            return "REVIVE";
        case STAR_POPUPS::BUFF:
            return "BUFF";
        case STAR_POPUPS::NONE:
            return "NONE";
    }
    return "NONE";
}

const char* StarPhaseName(STAR_PHASE phase) {
    switch (phase) {
        case STAR_PHASE::READY:
            return "READY";
        case STAR_PHASE::FIGHTING:
            return "FIGHTING";
        // The same text as STAR_POPUPS::BUFF, so the text alone does not tell the phase from the
        // popup.
        case STAR_PHASE::BUFF:
            return "BUFF";
        case STAR_PHASE::DEAD:
            return "DEAD";
        case STAR_PHASE::FINISHED:
            return "FINISHED";
    }
    return "READY";
}

const char* ItemStateName(ITEM_STATE state) {
    switch (state) {
        case ITEM_STATE::IDLE:
            return "IDLE";
        case ITEM_STATE::MOVE:
            return "MOVE";
        case ITEM_STATE::ATTACK:
            return "ATTACK";
        case ITEM_STATE::DEATH:
            return "DEATH";
        case ITEM_STATE::NONE:
            return "NONE";
    }
    return "NONE";
}

}  // namespace Classic
