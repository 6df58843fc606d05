/*
 * Maps each panel value to a fixed text; the return after the switch covers an integer cast to a
 * value outside the enumeration.
 */
#include "classic/run/RunTypes.h"

namespace Classic {

const char* RunPopupName(RUN_POPUPS popup) {
    switch (popup) {
        case RUN_POPUPS::SETTING:
            return "SETTING";
        case RUN_POPUPS::WIN:
            return "WIN";
        case RUN_POPUPS::FAIL:
            return "FAIL";
        case RUN_POPUPS::TIPS:
            return "TIPS";
        case RUN_POPUPS::NONE:
            return "NONE";
    }
    return "NONE";
}

}  // namespace Classic
