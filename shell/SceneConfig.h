#pragma once
// SceneConfig: one per-game launch button of the menu and whether this build offers it.

#include <string>

#include "engine/core/Handle.h"

namespace Tarnok {

struct SceneConfig {
    std::string sceneDes;
    std::string scenePath;
    engine::ObjectRef btn;
    bool enableForBuild = false;
};

}  // namespace Tarnok
