#include "city/NewGuideMgr.h"

#include <string>

#include "engine/base/Log.h"

namespace Tarnok {

void NewGuideMgr::Advance() {
    if (!Guided) return;
    if (NewGuideMgr* guide = Instance()) guide->NextStep();
}

void NewGuideMgr::NextStep() {
    if (Guided) Show(guideIndex + 1);
}

void NewGuideMgr::Show(int index) {
    guideIndex = index;
    engine::Log::Info("引导：" + std::to_string(index));
}

void NewGuideMgr::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

}  // namespace Tarnok
