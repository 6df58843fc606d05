#pragma once
// SandboxMgrActor: the Game scene's SandboxActor over the scene's SandboxMgr (erase, stop the
// fight, whether one runs); nothing happens without a manager.

#include "classic/game/SandboxActor.h"

namespace Classic {

class SandboxMgrActor final : public engine::ComponentOf<SandboxMgrActor, SandboxActor> {
public:
    void Erase() override;
    void StopFight() override;
    bool Fighting() const override;
};

}  // namespace Classic
