#pragma once
// LocalizationText: keeps the label on its object in the current language. At start and in
// every frame where the label differs from the table's text for `key`, the label is set again,
// so a language change shows on every label within the frame. A key missing from the table
// leaves the authored text and logs one warning.

#include <string>

#include "engine/core/Component.h"

namespace Classic {

class LocalizationText final : public engine::ComponentOf<LocalizationText> {
public:
    std::string key;

    /// Applies the current language now (start, frames, and whoever changed the language).
    void Apply();

    void OnStart() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    bool warned_ = false;
};

}  // namespace Classic
