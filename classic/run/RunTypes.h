#pragma once
// The Run scene's panel enumeration and its names, the texts scripted sessions see.

namespace Classic {

enum class RUN_POPUPS : int {
    SETTING = 0,
    WIN = 1,
    FAIL = 2,
    TIPS = 3,
    NONE = 4,
};

/// "SETTING", "WIN", "FAIL", "TIPS", "NONE"; "NONE" out of range.
const char* RunPopupName(RUN_POPUPS popup);

}  // namespace Classic
