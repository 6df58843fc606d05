#pragma once
// LabReport: what the lab scene says about itself to scripted sessions and tests (the flat keys
// of engine::ScenarioState): state (the GAMESTATE name), combinCount, missions.completed,
// missions.total, storyStep, guide.active, guide.index, popup (the POPUPS name), message (the
// last message line). The scene builder adds one to the scene; Publish reads the managers.

#include "engine/core/Component.h"
#include "engine/core/ScenarioState.h"

namespace Vesko {

class LabReport final : public engine::ComponentOf<LabReport> {
public:
    /// Sets the keys from the scene's managers (missing managers leave their keys out).
    static void Publish(engine::ScenarioState& state);
    void OnCreated() override;

private:
    engine::ScenarioState::Token token_;
};

}  // namespace Vesko
