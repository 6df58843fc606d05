/*
 * Edits a UTF-8 string by whole code points. Typing and deleting both build a new string and hand
 * it to SetValue, which applies the limit, refreshes the label and then notifies, so handlers run
 * with the label already current.
 */
#include "engine/ui/TextInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

/// Cuts `text` after `limit` UTF-8 code points (0: no cut).
std::string CutToCodePoints(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Cuts only where the next code point starts: with limit 2, "aéb" is cut at byte 3 and
        // keeps both bytes of "é".
        if (count == limit) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

}  // namespace

void TextInput::SetValue(std::string value) {
    value = CutToCodePoints(std::move(value), characterLimit);
    // Compared after the cut, so typing into a full field raises no event.
    if (value == value_) return;
    value_ = std::move(value);
    ShowLabel();
    onValueChanged.Invoke(value_);
}

void TextInput::Type(std::string_view utf8) {
    if (!IsInteractable()) return;
    SetValue(value_ + std::string(utf8));
}

void TextInput::DeleteLast() {
    if (!IsInteractable() || value_.empty()) return;
    std::string shorter = value_;
    // Trailing continuation bytes go first, then the lead byte: "é" loses two bytes, "a" one.
    while (!shorter.empty() && IsContinuation(shorter.back()))
        shorter.pop_back();
    if (!shorter.empty()) shorter.pop_back();
    SetValue(std::move(shorter));
}

void TextInput::Submit() {
    // Handlers run before the focus is dropped.
    onSubmit.Invoke(value_);
    UiSystem::Of(OwnerEngine()).Focus(nullptr);
}

void TextInput::OnFocusChanged(bool focused) {
    focused_ = focused;
}

void TextInput::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) UiSystem::Of(OwnerEngine()).Focus(this);
}

void TextInput::OnDisabled() {
    Selectable::OnDisabled();
    if (focused_) UiSystem::Of(OwnerEngine()).Focus(nullptr);
    focused_ = false;
}

void TextInput::ShowLabel() {
    Text* text = label.Get();
    if (text == nullptr) return;
    text->text = value_.empty() ? placeholder : value_;
}

}  // namespace engine
