/*
 * Keeps a selected index into a list of options and builds the pop-up that changes it. Open
 * creates two objects under the canvas root, a blocker across the whole canvas and the list with
 * one button per option; their listeners lead back to SetValue and Close. Since neither object is
 * a child of the dropdown, Close has to destroy them explicitly.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRect.h"

namespace engine {

Dropdown::Dropdown(const Dropdown& other)
    : ComponentOf<Dropdown, Selectable>(other),
      PointerClickListener(other),
      options(other.options),
      caption(other.caption),
      itemHeight(other.itemHeight),
      onValueChanged(other.onValueChanged),
      value_(other.value_),
      list_(other.list_),
      blocker_(other.blocker_) {
    // Copying handles remaps those pointing inside the copied tree; one that still names the
    // original's list means the list stayed behind.
    if (list_.Key() == other.list_.Key()) list_ = nullptr;
    if (blocker_.Key() == other.blocker_.Key()) blocker_ = nullptr;
    // The two handles are valid only as a pair, so losing one drops both and the copy starts
    // closed.
    if (!list_ || !blocker_) list_ = blocker_ = nullptr;
}

int Dropdown::Clamped(int index) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    ShowCaption();
}

void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and value 2, SetValue(9) stays at 2 and notifies
    // nobody, though the caption is still refreshed.
    if (value_ != before) onValueChanged.Invoke(value_);
}

std::string Dropdown::SelectedText() const {
    // Clamping again covers a value_ that was set while `options` was longer.
    return options.empty() ? std::string() : options[static_cast<std::size_t>(Clamped(value_))];
}

void Dropdown::ShowCaption() {
    if (Text* text = caption.Get()) text->text = SelectedText();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void Dropdown::OnDisabled() {
    Selectable::OnDisabled();
    // The list hangs under the canvas root, so it would stay on screen if it were not closed here.
    Close();
}

void Dropdown::Open() {
    if (IsOpen() || options.empty()) return;
    const UiRect* own = Get<UiRect>();
    Canvas* canvas = own != nullptr ? own->OwningCanvas() : nullptr;
    if (canvas == nullptr) return;
    Engine& engine = OwnerEngine();
    GameObject& root = canvas->Object();
    const ObjectRef self = Object().Handle();
    const std::uint32_t index = IndexOnObject();
    // Listeners find the dropdown through its object handle and component index instead of
    // capturing `this`, because the pop-up objects can outlast it. The result is null when the
    // object is gone or another type sits at that index.
    auto dropdown = [self, index]() -> Dropdown* {
        GameObject* object = self.Get();
        return object != nullptr ? dynamic_cast<Dropdown*>(object->ComponentAt(index)) : nullptr;
    };

    GameObject* blocker = engine.CreateObject("Blocker", &root);
    blocker->Add<UiRect>()->FillParent();
    // Fully transparent: it is there to take clicks outside the list, which close it.
    blocker->Add<UiImage>()->color = {0, 0, 0, 0};
    blocker->Add<Button>()->onClick.AddListener([dropdown] {
        if (Dropdown* d = dropdown()) d->Close();
    });
    blocker_ = blocker;

    // The list hangs from the dropdown's bottom edge, as wide as it.
    const UiBounds screen = own->ScreenRect();
    // ScreenRect is in pixels but sizes are in canvas units: 300 pixels at scale 1.5 make a width
    // of 200.
    const float scale = canvas->ScaleFactor();
    GameObject* list = engine.CreateObject("Dropdown List", &root);
    UiRect* listRect = list->Add<UiRect>();
    listRect->pivot = {0.0f, 1.0f};
    listRect->size = {screen.Size().x / scale, itemHeight * static_cast<float>(options.size())};
    list->Add<Panel>()->color = listColor;
    // The pivot is the list's top-left corner, so placing it at the dropdown's lower-left corner
    // makes the list hang down.
    listRect->SetScreenPosition(screen.min);
    list_ = list;

    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string name = "Item " + std::to_string(i) + ": " + options[i];
        GameObject* item = engine.CreateObject(name, list);
        UiRect* rect = item->Add<UiRect>();
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        // The anchors already span the list's width, so 0 adds nothing to it. Items stack
        // downwards from the top: at height 40, item 2 sits at -80.
        rect->size = {0.0f, itemHeight};
        rect->position = {0.0f, -itemHeight * static_cast<float>(i)};
        item->Add<UiImage>()->color = {1, 1, 1, static_cast<int>(i) == value_ ? 0.25f : 0.08f};
        const int choice = static_cast<int>(i);
        item->Add<Button>()->onClick.AddListener([dropdown, choice] {
            if (Dropdown* d = dropdown()) {
                // Picking the current option sends no change event but still closes the list.
                d->SetValue(choice);
                d->Close();
            }
        });
        GameObject* label = engine.CreateObject("Text", item);
        label->Add<UiRect>()->FillParent();
        Text* text = label->Add<Text>();
        text->text = options[i];
        text->fontSize = itemHeight * 0.6f;
        text->align = TextAlign::Center;
    }
}

// Can be called when nothing is open, as OnDisabled does: each handle is tested separately, then
// both are cleared.
void Dropdown::Close() {
    if (GameObject* list = list_.Get()) OwnerEngine().Destroy(list);
    if (GameObject* blocker = blocker_.Get()) OwnerEngine().Destroy(blocker);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine
