/*
 * Builds a one-layer animator controller in which each trigger shares its name with the state it
 * enters. Clips are looked up in the rig's library as the states are added, and the transitions
 * between those states follow.
 */
#include "classic/sandbox/UnitController.h"

#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"
#include "game/figure/FigureKit.h"

namespace Classic {

std::shared_ptr<const engine::AnimatorController> UnitController(const game::FigureDesc& desc,
                                                                 bool ranged) {
    const auto clips = engine::ClipLibrary::Make(desc.rig, game::FigureKit::Metrics(desc));
    auto c = std::make_shared<engine::AnimatorController>("SandboxUnit");
    c->AddLayer("Base");
    for (const char* name : {"Idle", "Run", "Fight", "attack0", "Death"})
        c->AddParameter(name, engine::AnimParamType::Trigger);
    // Takes the first listed name the rig has, so order is preference: for Shoot then Attack, a
    // rig without Shoot plays Attack.
    const auto clip = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (clips->Has(name)) return clips->Clip(name);
        return clips->Clip("Idle");
    };
    c->AddState(0, "Idle", clip({"Idle"}));
    c->SetDefaultState(0, "Idle");
    c->AddState(0, "Run", clip({"Run", "Walk"}));
    c->AddState(0, "Fight",
                clip(ranged ? std::initializer_list<const char*>{"Aim", "Idle"}
                            : std::initializer_list<const char*>{"Idle"}));
    c->AddState(0, "attack0",
                clip(ranged ? std::initializer_list<const char*>{"Shoot", "Attack"}
                            : std::initializer_list<const char*>{"Attack"}));
    c->AddState(0, "Death", clip({"Death"}));
    c->SetTerminal(0, "Death");
    // One name serves as both target state and trigger, so the two must stay spelled alike. `from`
    // is left unset, which ties the transition to no single source state.
    const auto when = [&](const char* to, float fade) {
        engine::AnimTransition t;
        t.to = to;
        t.conditions = {{to, engine::AnimConditionMode::If, 0.0f}};
        t.duration = fade;
        t.canTransitionToSelf = std::string_view(to) == "attack0";
        c->AddTransition(0, t);
    };
    when("Death", 0.1f);
    when("Idle", 0.15f);
    when("Run", 0.15f);
    when("Fight", 0.15f);
    when("attack0", 0.05f);
    engine::AnimTransition back;
    // Carries no trigger condition: the exit time alone brings attack0 back to the Fight stance.
    back.from = "attack0";
    back.to = "Fight";
    back.exitTime = 1.0f;
    back.duration = 0.1f;
    c->AddTransition(0, back);
    return c;
}

}  // namespace Classic
