/*
 * Forwards to whichever SandboxMgr instance exists at the moment of the call, holding no pointer
 * of its own; without one, Fighting answers false.
 */
#include "classic/game/SandboxMgrActor.h"

#include "classic/sandbox/SandboxMgr.h"

namespace Classic {

void SandboxMgrActor::Erase() {
    if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->Erase();
}

void SandboxMgrActor::StopFight() {
    if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->StopFight();
}

bool SandboxMgrActor::Fighting() const {
    const SandboxMgr* sandbox = SandboxMgr::Instance();
    return sandbox != nullptr && sandbox->fighting;
}

}  // namespace Classic
