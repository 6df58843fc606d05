/*
 * Assembles the lab's monsters from per-kind voxel parts and builds the animation controller they
 * share. A build goes through Body, which picks the part models, then Figure::Build, then
 * AddSignature for the slot part, and Finish, which hides the result and returns handles to it.
 * The kind number indexes both the stems and the signature table, so the two must keep the same
 * order and length. Body changes only the name and the models of the kit's monster, so one
 * controller made from the kit's rig fits every monster built here.
 */
#include "lab/scenes/LabMonsters.h"

#include <array>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"

namespace Vesko::scene {
namespace {

// Where each kind's signature part sits and how it hangs from its slot (file-axis anchor).
struct Signature {
    // Must name a slot of the kit's monster body. BuildFusedMonster also compares these names to
    // find two parts that want the same place.
    const char* slot;
    glm::vec3 anchor;
};
// Indexed by kind. Frost, imp and volt share the head slot, and bog, bat and shark share the back
// slot, so a fusion within either group shows one signature part.
constexpr std::array<Signature, 8> kSignatures = {{
    {"Slot_Head", {0.5f, 0.5f, 0.0f}},    // frost: ice crest
    {"Slot_Back", {0.5f, 0.5f, 0.2f}},    // bog: back spines
    {"Slot_Back", {0.5f, 1.0f, 0.3f}},    // bat: wings
    {"Slot_Head", {0.5f, 0.5f, 0.0f}},    // imp: horns
    {"Slot_Tail", {0.5f, 1.0f, 0.5f}},    // squid: tentacles
    {"Slot_Back", {0.5f, 0.8f, 0.1f}},    // shark: dorsal fin
    {"Slot_Head", {0.5f, 0.5f, 0.0f}},    // volt: antennae
    {"Slot_Hand_R", {0.5f, 0.5f, 1.0f}},  // crab: a giant claw
}};

// Kind 2 with "head" gives "lab/monster_bat_head.vox". The kind must be 0..7, as it is used
// directly as an index.
std::string PartPath(int kind, const char* part) {
    return "lab/monster_" + MonsterStems()[static_cast<std::size_t>(kind)] + "_" + part + ".vox";
}

// The kit's monster body with every part model taken from the kinds given per part.
game::FigureDesc Body(const std::string& name, int headKind, int bodyKind) {
    game::FigureDesc desc = game::FigureKit::Monster();
    desc.name = name;
    for (game::FigurePartDesc& part : desc.parts) {
        // A part without a model stays without one, so parts that draw nothing in the kit are not
        // given a file here.
        if (part.model.empty()) continue;
        // The split that makes a fusion: head and arms follow the first kind, the rest the second.
        // With kinds 0 and 7 a frost head and arms sit on a crab torso and legs. A base monster
        // passes the same kind twice.
        const bool upper = part.name == "Head" || part.name == "Arm_L" || part.name == "Arm_R";
        const int kind = upper ? headKind : bodyKind;
        if (part.name == "Head")
            part.model = PartPath(kind, "head");
        else if (part.name == "Torso")
            part.model = PartPath(kind, "torso");
        else if (part.name == "Arm_L")
            part.model = PartPath(kind, "arm_l");
        else if (part.name == "Arm_R")
            part.model = PartPath(kind, "arm_r");
        else if (part.name == "Leg_L")
            part.model = PartPath(kind, "leg_l");
        else if (part.name == "Leg_R")
            part.model = PartPath(kind, "leg_r");
    }
    return desc;
}

void AddSignature(game::Figure& figure, game::FigureModels& models, int kind) {
    const Signature& s = kSignatures[static_cast<std::size_t>(kind)];
    figure.FillSlot(s.slot, {PartPath(kind, "extra"), s.anchor}, models);
}

// Runs after the slots are filled, so the figure is complete before it is hidden. A null figure
// gives empty handles.
BuiltMonster Finish(game::Figure* figure) {
    if (figure == nullptr) return {};
    figure->Object().SetActive(false);
    return {engine::ObjectRef(&figure->Object()), engine::Ref(figure->Animator())};
}

}  // namespace

const std::vector<std::string>& MonsterStems() {
    // The order is the kind value: it selects the part files and must match kSignatures. The list
    // is built on the first call and lives until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> stems = {"frost", "bog",   "bat",  "imp",
                                                   "squid", "shark", "volt", "crab"};
    return stems;
}

std::shared_ptr<const engine::AnimatorController> MakeLabMonsterController() {
    const game::FigureDesc desc = game::FigureKit::Monster();
    // The clips are made for the rig and measurements of the kit's own monster, which Body leaves
    // unchanged.
    const auto clips = engine::ClipLibrary::Make(desc.rig, game::FigureKit::Metrics(desc));
    auto c = std::make_shared<engine::AnimatorController>("LabMonster");
    c->AddParameter("Idle", engine::AnimParamType::Bool, 1.0f)
        .AddParameter("Death", engine::AnimParamType::Bool);
    c->AddLayer("Base");
    c->AddState(0, "Idle", clips->Clip("Idle")).SetDefaultState(0, "Idle");
    c->AddState(0, "Death", clips->Clip("Death")).SetTerminal(0, "Death");
    // The empty source state lets death interrupt whatever is playing, a cough or twitch included.
    // The way back below names Death as its source and waits for the bool to be cleared.
    c->AddTransition(0, {{}, "Death", {{"Death", engine::AnimConditionMode::If, 0}}, {}, 0.1f});
    c->AddTransition(0,
                     {"Death", "Idle", {{"Death", engine::AnimConditionMode::IfNot, 0}}, {}, 0.2f});
    // The three coughs are one clip at three speeds, the two twitches likewise.
    struct Reaction {
        const char* trigger;
        const char* clip;
        float speed;
    };
    constexpr Reaction kReactions[] = {{"Twitch", "Twitch", 1.0f},
                                       {"Twitch2", "Twitch", 1.4f},
                                       {"Cough", "Cough", 1.0f},
                                       {"Cough2", "Cough", 1.3f},
                                       {"Cough3", "Cough", 0.8f}};
    // Each reaction gets a trigger and a state of the same name, so a new row in the table is all
    // that another variant of a clip needs. Cough2, for example, plays the Cough clip at 1.3 times
    // its speed.
    for (const Reaction& r : kReactions) {
        c->AddParameter(r.trigger, engine::AnimParamType::Trigger);
        c->AddState(0, r.trigger, clips->Clip(r.clip), r.speed);
        engine::AnimTransition in{
            {}, r.trigger, {{r.trigger, engine::AnimConditionMode::If, 0}}, {}, 0.06f};
        // Lets a trigger restart its own reaction while that is still playing; without it a
        // repeated cough would have to wait for the return to Idle.
        in.canTransitionToSelf = true;
        c->AddTransition(0, in);
        // No condition guards the return: the reaction plays to its end and then blends into Idle,
        // so callers have nothing to reset.
        c->AddTransition(0, {r.trigger, "Idle", {}, 1.0f, 0.15f});
    }
    return c;
}

BuiltMonster BuildBaseMonster(engine::Engine& e, game::FigureModels& models,
                              const std::shared_ptr<const engine::AnimatorController>& controller,
                              int kind, const std::string& name, float scale,
                              engine::GameObject* parent) {
    game::Figure* figure =
        game::Figure::Build(e, Body(name, kind, kind), models, controller, parent);
    // A failed build returns empty handles before the figure is touched, so callers must check the
    // object before using it.
    if (figure == nullptr) return {};
    figure->Object().SetName(name);
    figure->Object().SetLocalScale(glm::vec3(scale));
    AddSignature(*figure, models, kind);
    return Finish(figure);
}

BuiltMonster BuildFusedMonster(engine::Engine& e, game::FigureModels& models,
                               const std::shared_ptr<const engine::AnimatorController>& controller,
                               int kind1, int kind2, const std::string& name,
                               engine::GameObject* parent) {
    // The order of the kinds matters: kinds 1 and 2 give a bog head on a bat body, kinds 2 and 1
    // the reverse.
    game::Figure* figure =
        game::Figure::Build(e, Body(name, kind1, kind2), models, controller, parent);
    if (figure == nullptr) return {};
    figure->Object().SetName(name);
    AddSignature(*figure, models, kind1);
    // Two parts for one slot would overlap: the second kind's goes on only when its slot is free.
    if (std::string(kSignatures[static_cast<std::size_t>(kind1)].slot) !=
        kSignatures[static_cast<std::size_t>(kind2)].slot)
        AddSignature(*figure, models, kind2);
    return Finish(figure);
}

}  // namespace Vesko::scene
