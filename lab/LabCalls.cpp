/*
 * Gives the lab's managers calls that tolerate missing objects, and waits aimed at an absolute
 * time.
 */
#include "lab/LabCalls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "lab/UIMgr.h"

namespace Vesko::calls {

void Message(const std::string& text) {
    if (UIMgr* ui = UIMgr::Instance()) ui->Show_Message(text);
}

engine::WaitSeconds UntilGame(const engine::Engine& e, double target) {
    // With target 10.0, a call at 9.5 waits 0.5 s; one at 10.5 waits 0, never a negative time.
    return engine::WaitSeconds{std::max(0.0, target - e.Time().GameTime())};
}

engine::WaitRealSeconds UntilReal(const engine::Engine& e, double target) {
    return engine::WaitRealSeconds{std::max(0.0, target - e.Time().RealTime())};
}

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace Vesko::calls
