#pragma once
// ToggleGroup: makes its toggles exclusive. When one member turns on, every other member that is
// on turns off (their changed events run first, then the new one's). With allowSwitchOff false a
// click on the member that is on leaves it on. Members are the active toggles whose `group`
// names this object's group.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public ComponentOf<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    /// Active member toggles, in creation order.
    std::vector<Toggle*> Members() const;
    /// The first member that is on, or null.
    Toggle* FirstOn() const;
    bool AnyOn() const { return FirstOn() != nullptr; }
    /// Turns every member off (with their events).
    void SetAllOff();
    /// Called by a member that just turned on; `notify` false turns the others off silently.
    void TurnOthersOff(const Toggle& on, bool notify = true);
};

}  // namespace engine
