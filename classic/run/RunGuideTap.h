#pragma once
// RunGuideTap: put on a Run control (the movement stick, the jump button), it tells RunGuides of
// each press by the control's name.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Classic {

class RunGuideTap final : public engine::ComponentOf<RunGuideTap>,
                          public engine::PointerDownListener {
public:
    std::string control;
    void OnPointerDown(const engine::PointerEvent& event) override;
};

}  // namespace Classic
