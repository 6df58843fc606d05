/*
 * Copies the current language's text for a key onto the Text component of the same object, writing
 * only when the two differ.
 */
#include "classic/LocalizationText.h"

#include "classic/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Classic {

void LocalizationText::Apply() {
    engine::Text* label = Object().Get<engine::Text>();
    if (label == nullptr) return;
    std::optional<std::string> value = LocalizationManager::GetInstance().GetValue(key);
    if (!value) {
        // Apply runs every frame, so this flag limits a missing key to one log line per component.
        if (!warned_) {
            warned_ = true;
            engine::Log::Warning("LocalizationText: key '" + key + "' of '" + Object().Name() +
                                 "' is not in My/lang; the label keeps its text");
        }
        return;
    }
    if (label->text != *value) label->text = *value;
}

}  // namespace Classic
