#pragma once
// Small builders for screens made of the UI widgets: canvases, rectangles, labels, buttons,
// toggles, drop-downs, sliders and text fields, each one call with its usual children. The shell's
// menu and the destruction demo build their panels with them. Positions are canvas units from the
// parent's anchor point.

#include <glm/vec2.hpp>
#include <string>

#include "engine/base/Color.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class TextInput;
class Engine;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace engine::ui {

/// A root object with an overlay canvas on the 1920 x 1080 reference that expands: the whole
/// reference rectangle stays on the screen whatever its shape, so a layout made for it holds on
/// wide phones and upright ones.
engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name, int sortOrder = 0);
/// A rectangle anchored at `anchor` of the parent, its centre `position` away from it.
engine::GameObject* MakeRect(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
/// A rectangle filling its parent.
engine::GameObject* MakeFill(engine::Engine& e, const std::string& name,
                             engine::GameObject* parent);
engine::Text* MakeLabel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                        glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                        engine::Color color = {1, 1, 1, 1});
/// A coloured button with a centred label child "<name>_Text".
engine::Button* MakeButton(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, const std::string& label,
                           engine::Color color);
/// A tab-like toggle with a label and a highlight frame as its checkmark.
engine::Toggle* MakeToggle(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, const std::string& label);

/// A drop-down on a `color` field, its caption (the chosen option) centred; the option list it
/// opens has rows of the dropdown's height on an opaque background of the field's colour.
engine::Dropdown* MakeDropdown(engine::Engine& e, const std::string& name,
                               engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                               engine::Color color);
/// A slider on a `color` track, filled from the left in `fillColor` up to its value.
engine::Slider* MakeSlider(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, engine::Color color,
                           engine::Color fillColor);
/// A one-line text field on a `color` field, left-aligned, showing `placeholder` while empty.
engine::TextInput* MakeTextInput(engine::Engine& e, const std::string& name,
                                 engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                                 const std::string& placeholder, engine::Color color);

}  // namespace engine::ui
