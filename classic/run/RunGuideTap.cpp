/*
 * Passes a press, with the control's name, to the guide if one exists.
 */
#include "classic/run/RunGuideTap.h"

#include "classic/run/RunGuides.h"

namespace Classic {

void RunGuideTap::OnPointerDown(const engine::PointerEvent& /*event*/) {
    if (RunGuides* guides = RunGuides::Instance()) guides->GuideClick(control);
}

}  // namespace Classic
