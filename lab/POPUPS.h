#pragma once
// POPUPS: the lab's popup panels, also the index into UIMgr::popups. At most one is shown at a
// time; NONE means none.

#include <string_view>

namespace Vesko {

enum class POPUPS : int {
    SETTING = 0,
    TABLET = 1,
    ADJUST = 2,
    TIPS = 3,
    RESULT = 4,
    REWARDED = 5,
    NONE = 6,
};

inline constexpr int kPopupCount = 6;

constexpr std::string_view PopupName(POPUPS popup) {
    switch (popup) {
        case POPUPS::SETTING:
            return "SETTING";
        case POPUPS::TABLET:
            return "TABLET";
        case POPUPS::ADJUST:
            return "ADJUST";
        case POPUPS::TIPS:
            return "TIPS";
        case POPUPS::RESULT:
            return "RESULT";
        case POPUPS::REWARDED:
            return "REWARDED";
        case POPUPS::NONE:
            return "NONE";
    }
    return "?";
}

}  // namespace Vesko
