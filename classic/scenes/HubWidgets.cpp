/*
 * Makes the small building blocks the hub's views are put together from: texts, buttons, pictures,
 * panels and bars, placed by position and size under a given parent. Text with a key gets its zh
 * wording at once and a LocalizationText that keeps the key, while plain text gets neither.
 * Button, Localise and PlaceLabel find a control's label by name, as the control's name followed
 * by "_Text", so that naming must hold for them to work. The functions keep no state of their own,
 * and the pointers they return refer to components or objects held by the scene.
 */
#include "classic/scenes/HubWidgets.h"

#include "classic/LocalizationManager.h"
#include "classic/LocalizationText.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Classic::widgets {

namespace ui = engine::ui;

// A key without a zh value comes back as the key itself, so a missing "hub_back" would show as
// hub_back on screen and not as a blank.
std::string Authored(const std::string& key) {
    return LocalizationManager::GetInstance().GetValue(key, "zh").value_or(key);
}

engine::Text* Label(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& key, float fontSize,
                    engine::Color color) {
    engine::Text* text =
        ui::MakeLabel(e, name, parent, position, size, Authored(key), fontSize, color);
    text->Object().Add<LocalizationText>()->key = key;
    return text;
}

engine::Text* Plain(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::Color color) {
    return ui::MakeLabel(e, name, parent, position, size, text, fontSize, color);
}

// Adds the key and a fitting font size to the label that MakeButton created. An empty click
// function is allowed and adds no listener, and others can be added to onClick later.
engine::Button* Button(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                       glm::vec2 position, glm::vec2 size, const std::string& key,
                       engine::Color color, std::function<void()> click) {
    engine::Button* button = ui::MakeButton(e, name, parent, position, size, Authored(key), color);
    if (engine::GameObject* label = button->Object().FindChild(name + "_Text")) {
        label->Add<LocalizationText>()->key = key;
        // The font follows the button's height up to a cap: a height of 100 gives 42, and from
        // about 129 upwards it stays at 54.
        if (engine::Text* text = label->Get<engine::Text>())
            text->fontSize = std::min(size.y * 0.42f, 54.0f);
    }
    if (click) button->onClick.AddListener(std::move(click));
    return button;
}

// Does for an existing control, such as a toggle, what Button does for its own label. A control
// without a matching label is left as it is.
void Localise(engine::GameObject& control, const std::string& key) {
    if (engine::GameObject* label = control.FindChild(control.Name() + "_Text")) {
        label->Add<LocalizationText>()->key = key;
    }
}

// Moves a control's label after creation. A size needs both parts above zero to be used and a font
// size must be above zero, so zeros mean keep the present value. If the label or its rect isn't
// found, nothing changes.
void PlaceLabel(engine::GameObject& button, glm::vec2 position, glm::vec2 size, float fontSize) {
    engine::GameObject* label = button.FindChild(button.Name() + "_Text");
    engine::UiRect* rect = label != nullptr ? label->Get<engine::UiRect>() : nullptr;
    if (rect == nullptr) return;
    rect->position = position;
    if (size.x > 0 && size.y > 0) rect->size = size;
    if (engine::Text* text = label->Get<engine::Text>(); text != nullptr && fontSize > 0)
        text->fontSize = fontSize;
}

engine::UiImage* Picture(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         glm::vec2 position, glm::vec2 size, const std::string& picture,
                         engine::Color color) {
    engine::GameObject* object = ui::MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    engine::UiImage* image = object->Add<engine::UiImage>();
    image->picture = picture;
    image->color = color;
    // Pictures often lie on top of buttons as icons, and as raycast targets they would take the
    // touches meant for the button.
    image->raycastTarget = false;
    return image;
}

// Unlike Picture, this leaves the raycast setting at its default, so a caller that wants touches
// to pass has to turn it off itself, as the toast does.
engine::GameObject* Panel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                          glm::vec2 position, glm::vec2 size, engine::Color color) {
    engine::GameObject* object = ui::MakeRect(e, name, parent, {0.5f, 0.5f}, position, size);
    object->Add<engine::Panel>()->color = color;
    return object;
}

// Builds a dark track with a coloured fill stretched over it and returns the fill, which is what
// callers adjust to show a value. The track is reached through the fill's parent.
engine::UiImage* Bar(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                     glm::vec2 position, glm::vec2 size, engine::Color color) {
    engine::UiImage* track = Picture(e, name, parent, position, size, "", {0.08f, 0.10f, 0.18f, 1});
    engine::GameObject* fillObject = ui::MakeFill(e, name + "_Fill", &track->Object());
    engine::UiImage* fill = fillObject->Add<engine::UiImage>();
    fill->color = color;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

}  // namespace Classic::widgets
