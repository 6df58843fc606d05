#pragma once
// NewGuideMgr: the match's step-by-step tutorial, as far as the player's items see it: the two
// switches that silence the gravity tool's aim notices (Guided, MoveDisabled) and NextStep,
// which the hammer, the grab release and the other guided actions call and which does nothing
// while no tutorial runs.

#include "engine/core/Component.h"

namespace Tarnok {

class NewGuideMgr final : public engine::ComponentOf<NewGuideMgr> {
public:
    /// The tutorial is running.
    static inline bool Guided = false;
    /// A step hides the controls.
    static inline bool MoveDisabled = false;

    static NewGuideMgr* Instance() { return instance.Get(); }

    int guideIndex = 0;

    /// Advances the running tutorial (no-op while not Guided or without a manager).
    static void Advance();
    void NextStep();
    void Show(int index);

    void OnCreated() override { instance = this; }
    void OnDestroyed() override;

private:
    static inline engine::Ref<NewGuideMgr> instance;
};

}  // namespace Tarnok
