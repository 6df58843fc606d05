#pragma once
// LocalizationImage: shows the picture of the current language on the image of its object.
// `key` is the language last applied; at start and whenever it differs from the current one,
// "zh" shows `zh`, "en" shows `en`, and any other language leaves the picture as it is.

#include <string>

#include "engine/core/Component.h"

namespace Classic {

class LocalizationImage final : public engine::ComponentOf<LocalizationImage> {
public:
    std::string key;
    /// Content paths of the two pictures.
    std::string zh;
    std::string en;

    void Apply();
    void OnStart() override { Apply(); }
    void OnFrame() override {
        if (key != CurrentLanguage()) Apply();
    }

private:
    static const std::string& CurrentLanguage();
};

}  // namespace Classic
