#include "city/PlayerRig.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace Tarnok {

PlayerRig BuildPlayerRig(engine::Engine& engine, engine::GameObject& canvas,
                         const PlayerRigOptions& options) {
    (void)engine;
    (void)canvas;
    (void)options;
    PlayerRig rig;
    rig.error = "player rig: not built yet";
    return rig;
}

void PublishPlayerState(const std::function<void(std::string_view, std::string)>& publish) {
    (void)publish;
}

}  // namespace Tarnok
