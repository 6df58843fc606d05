#pragma once
// ButtonMgr: the language button of the start controls. changeLang turns a stored "zh" into
// "en" and any other value into "zh", stores it and applies it; every localised label and
// picture follows within the frame.

#include "engine/core/Component.h"

namespace Classic {

class ButtonMgr final : public engine::ComponentOf<ButtonMgr> {
public:
    static void changeLang();
};

}  // namespace Classic
