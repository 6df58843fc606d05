/*
 * Finds a group's toggles by scanning the engine's toggles for those whose `group` resolves to
 * this object, so no member list is stored and membership follows that field at each call.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (Toggle* toggle : OwnerEngine().FindAll<Toggle>()) {
        if (toggle->group.Get() == this) out.push_back(toggle);
    }
    return out;
}

Toggle* ToggleGroup::FirstOn() const {
    for (Toggle* toggle : Members()) {
        if (toggle->IsOn()) return toggle;
    }
    return nullptr;
}

void ToggleGroup::SetAllOff() {
    for (Toggle* toggle : Members())
        toggle->SetIsOn(false);
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
    for (Toggle* toggle : Members()) {
        // Skipping the member that just turned on keeps its own change from switching it off
        // again.
        if (toggle == &on) continue;
        if (notify) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
}

}  // namespace engine
