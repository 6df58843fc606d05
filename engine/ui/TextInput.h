#pragma once
// TextInput: a one-line text field. A click gives it the focus (UiSystem::Focus); while focused,
// the frame's typed text is appended (up to characterLimit code points, 0 = no limit), Backspace
// deletes the last code point and Return submits and drops the focus. A press anywhere outside
// the field drops the focus too. `label` (optional) shows the text, or `placeholder` while empty.

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TextInput final : public ComponentOf<TextInput, Selectable>, public PointerClickListener {
public:
    Ref<Text> label;
    std::string placeholder;
    int characterLimit = 0;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onSubmit;

    const std::string& Value() const { return value_; }
    /// Sets the text (cut to the limit); runs onValueChanged when it changed.
    void SetValue(std::string value);
    bool IsFocused() const { return focused_; }

    /// Editing, as the UI applies it to the focused field.
    void Type(std::string_view utf8);
    void DeleteLast();
    void Submit();
    void OnFocusChanged(bool focused);

    void OnCreated() override { ShowLabel(); }
    void OnPointerClick(const PointerEvent&) override;
    void OnDisabled() override;

private:
    void ShowLabel();
    std::string value_;
    bool focused_ = false;
};

}  // namespace engine
