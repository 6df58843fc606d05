#pragma once
// ScenePackagingManager: shows the menu's per-game launch buttons that this build offers and
// hides the others, when it starts.

#include <vector>

#include "engine/core/Component.h"
#include "shell/SceneConfig.h"

namespace Tarnok {

class ScenePackagingManager final : public engine::ComponentOf<ScenePackagingManager> {
public:
    std::vector<SceneConfig> scenesConfig;

    void OnStart() override;
};

}  // namespace Tarnok
