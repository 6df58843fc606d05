/*
 * Flips the interface between two languages; the saved setting decides the direction, and the
 * manager's own language stands in when no settings service exists.
 */
#include "classic/ButtonMgr.h"

#include "classic/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"

namespace Classic {

void ButtonMgr::changeLang() {
    LocalizationManager& manager = LocalizationManager::GetInstance();
    const engine::Settings* store = engine::Engine::Current()->Service<engine::Settings>();
    const std::string stored = store != nullptr ? store->GetString("lang") : manager.language;
    manager.setLang(stored == "zh" ? "en" : "zh");
}

}  // namespace Classic
