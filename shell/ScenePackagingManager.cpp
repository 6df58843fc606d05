/*
 * Sets every assigned button from its entry's flag, overriding its earlier active state; entries
 * without a button are skipped.
 */
#include "shell/ScenePackagingManager.h"

#include "engine/core/GameObject.h"

namespace Tarnok {

void ScenePackagingManager::OnStart() {
    for (const SceneConfig& config : scenesConfig) {
        if (engine::GameObject* button = config.btn.Get()) button->SetActive(config.enableForBuild);
    }
}

}  // namespace Tarnok
