#pragma once
// BuffInfo: one upgrade card offered at the end of an endless level. StarMgr draws three and
// hands them to StarCanvas, which shows `desc` and a picture (the weapon's when `icon` > 0, the
// buff's own otherwise) and runs `action` when the card is chosen.

#include <functional>
#include <string>

namespace Classic {

struct BuffInfo {
    static constexpr int kCount = 10;

    /// Buff number 0..9.
    int index = 0;
    /// 0, or for buff 0 the weapon number it hands out.
    int icon = 0;
    std::string desc;
    std::function<void()> action;

    /// The card text of buff `index` ("" out of range).
    static const char* CardText(int index);
    /// The toast shown when buff `index` is chosen ("" for none).
    static const char* Toast(int index);
};

}  // namespace Classic
