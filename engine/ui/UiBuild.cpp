/*
 * Builds ready-made widget objects: each builder creates an object under the given parent, places
 * it with a UiRect, adds the visible parts and the widget, and returns the result for the caller
 * to finish. Composite widgets carry a background UiImage on their own object and put the label,
 * frame or fill in children. Those children get raycastTarget off, so a hit test passes over them
 * and lands on the widget's own image.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name, int sortOrder) {
    engine::GameObject* root = e.CreateObject(name);
    engine::Canvas* canvas = root->Add<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->expand = true;
    return root;
}

engine::GameObject* MakeRect(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::GameObject* object = e.CreateObject(name, parent);
    engine::UiRect* rect = object->Add<engine::UiRect>();
    // Both anchors get the same point, so the anchor box is empty and `size` is the full size of
    // the rectangle; the pivot keeps its default of 0.5, which is why `position` places the
    // centre.
    rect->SetAnchor(anchor);
    rect->position = position;
    rect->size = size;
    return object;
}

engine::GameObject* MakeFill(engine::Engine& e, const std::string& name,
                             engine::GameObject* parent) {
    engine::GameObject* object = e.CreateObject(name, parent);
    // Stretched anchors with a zero `size` let the child follow its parent's size with no further
    // call.
    object->Add<engine::UiRect>()->FillParent();
    return object;
}

engine::Text* MakeLabel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                        glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                        engine::Color color) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    engine::Text* label = object->Add<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->align = engine::TextAlign::Center;
    label->color = color;
    return label;
}

engine::Button* MakeButton(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, const std::string& label,
                           engine::Color color) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::UiImage>()->color = color;
    engine::Button* button = object->Add<engine::Button>();
    // The label covers the whole button, and its font follows the height: a button 80 units high
    // gets text of size 36.
    engine::Text* text = MakeLabel(e, name + "_Text", object, {0, 0}, size, label, size.y * 0.45f);
    text->raycastTarget = false;
    return button;
}

engine::Toggle* MakeToggle(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, const std::string& label) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::UiImage>()->color = {0.22f, 0.27f, 0.42f, 1.0f};
    engine::Toggle* toggle = object->Add<engine::Toggle>();
    // The checkmark: a bright frame drawn behind the label while the toggle is on.
    engine::GameObject* frame = MakeFill(e, name + "_On", object);
    engine::UiImage* glow = frame->Add<engine::UiImage>();
    glow->color = {0.98f, 0.72f, 0.18f, 1.0f};
    glow->raycastTarget = false;
    // The frame is assigned after Add has returned. Toggle calls ShowCheckmark from OnStart too,
    // so a start that runs later brings the frame in line with the toggle's state.
    toggle->checkmark = frame;
    engine::Text* text = MakeLabel(e, name + "_Text", object, {0, 0}, size, label, size.y * 0.42f);
    text->raycastTarget = false;
    return toggle;
}

engine::Dropdown* MakeDropdown(engine::Engine& e, const std::string& name,
                               engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                               engine::Color color) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::UiImage>()->color = color;
    engine::Dropdown* dropdown = object->Add<engine::Dropdown>();
    dropdown->itemHeight = size.y;
    // Only the alpha is replaced: a field colour with alpha 0.5 still gives a list with alpha 1,
    // so what lies under the open list does not show through.
    dropdown->listColor = {color.r, color.g, color.b, 1.0f};
    engine::Text* caption =
        MakeLabel(e, name + "_Caption", object, {0, 0}, size, "", size.y * 0.5f);
    caption->raycastTarget = false;
    dropdown->caption = caption;
    return dropdown;
}

engine::Slider* MakeSlider(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           glm::vec2 position, glm::vec2 size, engine::Color color,
                           engine::Color fillColor) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::UiImage>()->color = color;
    engine::Slider* slider = object->Add<engine::Slider>();
    engine::GameObject* fill = MakeFill(e, name + "_Fill", object);
    engine::UiImage* fillImage = fill->Add<engine::UiImage>();
    fillImage->color = fillColor;
    fillImage->raycastTarget = false;
    // MakeFill has already added this UiRect, so the lookup finds one.
    slider->fillRect = fill->Get<engine::UiRect>();
    return slider;
}

engine::TextInput* MakeTextInput(engine::Engine& e, const std::string& name,
                                 engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                                 const std::string& placeholder, engine::Color color) {
    engine::GameObject* object = MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::UiImage>()->color = color;
    engine::TextInput* input = object->Add<engine::TextInput>();
    input->placeholder = placeholder;
    // The text area is 20 units narrower than the field and centred in it, which leaves 10 units
    // on each side: a field 300 wide gets a label 280 wide.
    engine::Text* label = MakeLabel(e, name + "_Text", object, {0, 0},
                                    size - glm::vec2(20.0f, 0.0f), "", size.y * 0.45f);
    // MakeLabel centres its text, so the alignment has to be replaced after the call.
    label->align = engine::TextAlign::Left;
    label->raycastTarget = false;
    input->label = label;
    return input;
}

}  // namespace engine::ui
