/*
 * Binds one settings widget to one stored value in both directions. Refresh pulls the value from
 * DataMgr into the slider or toggle, and the listeners added in OnCreated carry the user's changes
 * back to DataMgr. The type field picks the stored value, so it has to be set before OnStart
 * refreshes the control.
 */
#include "classic/ControlTool.h"

#include "classic/DataMgr.h"
#include "classic/MainMgr.h"
#include "engine/base/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Classic {

void ControlTool::OnCreated() {
    if (!sliderCom) sliderCom = Object().Get<engine::Slider>();
    if (!toggleCom) toggleCom = Object().Get<engine::Toggle>();
    // Without this flag a second call would add the listeners again and handle each change twice.
    if (wired_) return;
    wired_ = true;
    // The listeners capture a handle and check it on each call instead of relying on a raw this
    // pointer.
    engine::Ref<ControlTool> self(this);
    if (engine::Slider* slider = sliderCom.Get()) {
        slider->onValueChanged.AddListener([self](float value) {
            if (ControlTool* tool = self.Get()) tool->OnValueChanged(value);
        });
    }
    if (engine::Toggle* toggle = toggleCom.Get()) {
        toggle->onValueChanged.AddListener([self](bool on) {
            if (ControlTool* tool = self.Get()) tool->OnToggleChanged(on);
        });
    }
}

void ControlTool::ShowNumber(float value) {
    engine::Text* text = textCom.Get();
    if (text == nullptr) return;
    // View and sensitivity are kept in tenths, so a stored 5 shows as 0.5; the volume shows
    // undivided.
    const float shown = type == CONTROL_TYPE::SOUND ? value : value / 10.0f;
    text->text = engine::numbers::Shortest(shown);
}

void ControlTool::Refresh() {
    if (type == CONTROL_TYPE::VIBRATION) {
        // A notifying setter would send the loaded value straight back through OnToggleChanged and
        // store it again.
        if (engine::Toggle* toggle = toggleCom.Get())
            toggle->SetIsOnWithoutNotify(DataMgr::Vibration());
        return;
    }
    int value = 0;
    switch (type) {
        case CONTROL_TYPE::VIEW:
            value = DataMgr::View();
            break;
        case CONTROL_TYPE::SOUND:
            value = DataMgr::Volume();
            break;
        case CONTROL_TYPE::SENSITIVITY:
            value = DataMgr::Sensitivity();
            break;
        case CONTROL_TYPE::VIBRATION:
            break;
    }
    if (engine::Slider* slider = sliderCom.Get())
        slider->SetValueWithoutNotify(static_cast<float>(value));
    ShowNumber(static_cast<float>(value));
}

void ControlTool::OnValueChanged(float value) {
    // The store holds integers: a slider at 7.8 is kept as 7.
    const int whole = engine::numbers::Truncate(value);
    switch (type) {
        case CONTROL_TYPE::VIEW:
            DataMgr::SetView(whole);
            break;
        case CONTROL_TYPE::SOUND:
            DataMgr::SetVolume(whole);
            if (MainMgr* hub = main.Get()) hub->UpdateVolume();
            break;
        case CONTROL_TYPE::SENSITIVITY:
            DataMgr::SetSensitivity(whole);
            break;
        case CONTROL_TYPE::VIBRATION:
            return;
    }
    ShowNumber(value);
}

void ControlTool::OnToggleChanged(bool on) {
    if (type == CONTROL_TYPE::VIBRATION) DataMgr::SetVibration(on);
}

}  // namespace Classic
