#pragma once
// ControlTool: one settings control of the classic screens (the hub's SETTING view and the
// modes' settings): a slider for the camera's view, the sound volume or the sensitivity, or a
// toggle for vibration, each showing its number below in its shortest decimal form. Changes are
// cut to whole numbers and stored through DataMgr; a sound change in the hub also sets the hub's
// music volume.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Classic {

class MainMgr;

enum class CONTROL_TYPE : int { VIEW = 0, SOUND = 1, VIBRATION = 2, SENSITIVITY = 3 };

class ControlTool final : public engine::ComponentOf<ControlTool> {
public:
    CONTROL_TYPE type = CONTROL_TYPE::SOUND;
    engine::Ref<MainMgr> main;
    engine::Ref<engine::Slider> sliderCom;
    engine::Ref<engine::Toggle> toggleCom;
    engine::Ref<engine::Text> textCom;

    /// Reads the stored value into the control (start, and whenever the hub opens).
    void Refresh();
    void OnValueChanged(float value);
    void OnToggleChanged(bool on);

    void OnCreated() override;
    void OnStart() override { Refresh(); }

private:
    void ShowNumber(float value);
    bool wired_ = false;
};

}  // namespace Classic
