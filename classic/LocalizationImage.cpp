/*
 * Picks the picture by comparing the manager's language with the one last applied.
 */
#include "classic/LocalizationImage.h"

#include "classic/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace Classic {

const std::string& LocalizationImage::CurrentLanguage() {
    return LocalizationManager::GetInstance().language;
}

void LocalizationImage::Apply() {
    // Stored before the image check, so an object without an image is not retried every frame.
    key = CurrentLanguage();
    engine::UiImage* image = Object().Get<engine::UiImage>();
    if (image == nullptr) return;
    if (key == "zh") image->picture = zh;
    if (key == "en") image->picture = en;
}

}  // namespace Classic
