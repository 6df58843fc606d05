#pragma once
// Dropdown: picks one of a list of option texts. A click opens the list: a full-screen "Blocker"
// (a click on it closes the list) and a "Dropdown List" panel under the dropdown with one button
// per option, named "Item <index>: <text>", both made as the last children of the canvas so they
// draw on top, the list on a `listColor` background. Clicking an item selects it and closes the
// list. `caption` (optional) shows the selected option. Values outside the options are brought back
// into range.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown final : public ComponentOf<Dropdown, Selectable>, public PointerClickListener {
public:
    std::vector<std::string> options;
    Ref<Text> caption;
    float itemHeight = 60.0f;  ///< canvas units
    /// Background of the open list; opaque, so what lies under the list does not show through.
    Color listColor{0.08f, 0.10f, 0.14f, 1.0f};
    UiEvent<int> onValueChanged;

    Dropdown() = default;
    /// A copy is closed unless the open list was copied along with it (a copy of the whole
    /// canvas): it never holds the original's list.
    Dropdown(const Dropdown& other);

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// The selected option's text, or "" without options.
    std::string SelectedText() const;

    bool IsOpen() const { return static_cast<bool>(list_); }
    void Open();
    void Close();

    void OnCreated() override { ShowCaption(); }
    void OnPointerClick(const PointerEvent&) override;
    void OnDisabled() override;

private:
    int Clamped(int index) const;
    void ShowCaption();
    int value_ = 0;
    ObjectRef list_;
    ObjectRef blocker_;
};

}  // namespace engine
