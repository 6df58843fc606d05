#pragma once
// Toggle: an on/off control (check boxes, mode tabs). A click flips it; SetIsOn sets it from code.
// Every change runs onValueChanged with the new state; setting the state it already has changes
// nothing and runs nothing. `checkmark` (optional) is an object shown exactly while the toggle is
// on. With a group, turning on turns the group's other members off (see ToggleGroup), also when
// set without notification (then the others turn off without their events too).

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public ComponentOf<Toggle, Selectable>, public PointerClickListener {
public:
    Ref<ToggleGroup> group;
    ObjectRef checkmark;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnCreated() override { ShowCheckmark(); }
    void OnStart() override { ShowCheckmark(); }
    void OnPointerClick(const PointerEvent&) override;

private:
    void ShowCheckmark();
    void Set(bool on, bool notify);
    bool isOn_ = false;
};

}  // namespace engine
