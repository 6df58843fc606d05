/*
 * Builds the stock state machines that turn parameter names set by the game into animation states.
 * Each public builder makes a controller, adds its base layer first because states and transitions
 * address layers by index, then wires states from the clips the library holds. Small helpers shape
 * the transitions: When for a condition, AtEnd for the end of a clip, AddClipState to test whether
 * a clip exists before anything refers to it. Parameter, state and clip names often coincide but
 * live in separate roles, so renaming one means checking all three.
 */
#include "engine/anim/FigureControllers.h"

namespace engine {

namespace {

// Transition duration used where a caller of When or AtEnd gives none.
constexpr float kFade = 0.15f;
// Each entry serves as clip name, state name and trigger name at once. Both unit styles read this
// list; the character wires its own reactions.
constexpr const char* kOneShots[] = {"Attack", "Shoot",   "Hurt", "Jump",
                                     "Twitch", "Twitch2", "Cough"};

// An empty `from` stands for any state. The exit time keeps its default here; AtEnd is the variant
// that sets it.
AnimTransition When(std::string from, std::string to, std::vector<AnimCondition> conditions,
                    float duration = kFade) {
    AnimTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

// Exit time is a fraction of the clip, so 1.0 means one full pass. Conditions passed here are
// needed in addition to reaching that point.
AnimTransition AtEnd(std::string from, std::string to, std::vector<AnimCondition> conditions = {},
                     float duration = kFade) {
    AnimTransition t = When(std::move(from), std::move(to), std::move(conditions), duration);
    t.exitTime = 1.0f;
    return t;
}

AnimCondition If(std::string p) {
    return {std::move(p), AnimConditionMode::If, 0.0f};
}
AnimCondition IfNot(std::string p) {
    return {std::move(p), AnimConditionMode::IfNot, 0.0f};
}

// Places nine samples: idle at the origin, walk on a ring of radius 0.5, run on a ring of radius
// 1. All four directions use the same clips, so the distance from the origin picks the gait and
// the direction does not.
std::shared_ptr<BlendTree> Locomotion2D(const ClipLibrary& clips) {
    auto tree = BlendTree::Make2D("Horizontal", "Vertical");
    tree->Add(clips.Clip("Idle"), glm::vec2(0, 0));
    for (const glm::vec2 dir :
         {glm::vec2(0, 1), glm::vec2(0, -1), glm::vec2(1, 0), glm::vec2(-1, 0)}) {
        // For the direction (0, -1) this puts Walk at (0, -0.5) and Run at (0, -1).
        tree->Add(clips.Clip("Walk"), dir * 0.5f);
        tree->Add(clips.Clip("Run"), dir);
    }
    return tree;
}

// Speed 0 is idle, 0.5 walk and 1 run; 0.25 lies midway between idle and walk.
std::shared_ptr<BlendTree> Locomotion1D(const ClipLibrary& clips) {
    auto tree = BlendTree::Make1D("Speed");
    tree->Add(clips.Clip("Idle"), 0.0f).Add(clips.Clip("Walk"), 0.5f).Add(clips.Clip("Run"), 1.0f);
    return tree;
}

// Adds the named clip as a state when the library has it; false when it does not.
bool AddClipState(AnimatorController& c, int layer, const ClipLibrary& clips, const char* name) {
    if (!clips.Has(name)) return false;
    c.AddState(layer, name, clips.Clip(name));
    return true;
}

// The one-shot reactions: fired from any state by their trigger (again restarts them), back
// to `home` when they end.
void AddOneShots(AnimatorController& c, const ClipLibrary& clips, const std::string& home,
                 bool declareTriggers) {
    for (const char* name : kOneShots) {
        // Skipping here leaves out the trigger as well as the state and both transitions.
        if (!AddClipState(c, 0, clips, name)) continue;
        if (declareTriggers) c.AddParameter(name, AnimParamType::Trigger);
        AnimTransition t = When({}, name, {If(name)}, 0.08f);
        t.canTransitionToSelf = true;
        c.AddTransition(0, t);
        c.AddTransition(0, AtEnd(name, home));
    }
}

}  // namespace

// All parameters are declared up front, whether or not the rig has the matching clips, so the set
// of names is the same for every character. Locomotion is always present and is the state that
// base-layer reactions return to.
std::shared_ptr<const AnimatorController> MakeCharacterController(const ClipLibrary& clips) {
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Horizontal", AnimParamType::Float)
        .AddParameter("Vertical", AnimParamType::Float)
        .AddParameter("Holstered", AnimParamType::Bool)
        .AddParameter("Aim", AnimParamType::Bool)
        .AddParameter("Firing", AnimParamType::Bool)
        .AddParameter("Dead", AnimParamType::Bool)
        .AddParameter("Jump", AnimParamType::Trigger)
        .AddParameter("Attack", AnimParamType::Trigger)
        .AddParameter("Hurt", AnimParamType::Trigger)
        .AddParameter("Shoot", AnimParamType::Trigger)
        .AddParameter("Reload", AnimParamType::Trigger);

    // Must stay the first layer: the base states and transitions below use the literal index 0.
    c->AddLayer("Base");
    c->AddBlendState(0, "Locomotion", Locomotion2D(clips)).SetDefaultState(0, "Locomotion");
    for (const char* name : {"Jump", "Attack", "Hurt"}) {
        if (!AddClipState(*c, 0, clips, name)) continue;
        // The second condition keeps a reaction from starting while Dead is set, even when its
        // trigger is raised together with it.
        AnimTransition t = When({}, name, {If(name), IfNot("Dead")}, 0.08f);
        t.canTransitionToSelf = true;
        c->AddTransition(0, t);
        c->AddTransition(0, AtEnd(name, "Locomotion"));
    }
    if (AddClipState(*c, 0, clips, "Death")) {
        c->SetTerminal(0, "Death");
        c->AddTransition(0, When({}, "Death", {If("Dead")}, 0.1f));
        // The one exit wired by name from Death: clearing Dead brings the figure back to
        // Locomotion, with a slower fade than the 0.1 on the way in.
        c->AddTransition(0, When("Death", "Locomotion", {IfNot("Dead")}, 0.3f));
    }

    // Upper-body layers over the base, each empty until its bool or trigger asks.
    const auto layer = [&](const char* name) {
        // The layer and its Empty state are made even when the rig lacks the clip, so the indices
        // stay fixed: Holster 1, Aim 2, Fire 3, Reload 4. Changing the order of the calls below
        // renumbers them.
        const int l = c->AddLayer(name);
        c->AddState(l, "Empty", nullptr);
        return l;
    };
    const int holster = layer("Holster");
    if (AddClipState(*c, holster, clips, "Holster")) {
        c->AddTransition(holster, When("Empty", "Holster", {If("Holstered")}, 0.05f));
        // This exit has no condition, so if Holstered is still set at the end, Empty leads into
        // Holster again.
        c->AddTransition(holster, AtEnd("Holster", "Empty"));
    }
    const int aim = layer("Aim");
    if (AddClipState(*c, aim, clips, "Aim")) {
        c->AddTransition(aim, When("Empty", "Aim", {If("Aim")}));
        // No exit time is set, unlike the other upper-body exits, so lowering the aim need not
        // wait for the end of the clip.
        c->AddTransition(aim, When("Aim", "Empty", {IfNot("Aim")}));
    }
    const int fire = layer("Fire");
    if (AddClipState(*c, fire, clips, "Fire")) {
        c->AddTransition(fire, When("Empty", "Fire", {If("Firing")}, 0.05f));
        // At the end of a pass, so a cross-fade into Fire shows at least one recoil.
        c->AddTransition(fire, AtEnd("Fire", "Empty", {IfNot("Firing")}, 0.1f));
    }
    if (AddClipState(*c, fire, clips, "Shoot")) {
        // Shares the layer with Fire and starts from any state, so a single shot can cut into the
        // loop. It ends in Empty, from where Firing, if still set, leads back to Fire.
        AnimTransition t = When({}, "Shoot", {If("Shoot")}, 0.02f);
        t.canTransitionToSelf = true;
        c->AddTransition(fire, t);
        c->AddTransition(fire, AtEnd("Shoot", "Empty", {}, 0.1f));
    }
    const int reload = layer("Reload");
    if (AddClipState(*c, reload, clips, "Reload")) {
        c->AddTransition(reload, When({}, "Reload", {If("Reload")}, 0.1f));
        c->AddTransition(reload, AtEnd("Reload", "Empty"));
    }
    return c;
}

// Both styles share the base layer, the Speed blend and the optional Death and Point states, then
// part ways. With Triggers each name is a one-time command to enter a state; with Bools a state
// holds while its flag is set and is left when the flag clears.
std::shared_ptr<const AnimatorController> MakeUnitController(const ClipLibrary& clips,
                                                             UnitControllerStyle style) {
    auto c = std::make_shared<AnimatorController>(
        style == UnitControllerStyle::Triggers ? "UnitTriggers" : "UnitBools");
    c->AddLayer("Base");
    c->AddParameter("Speed", AnimParamType::Float, 0.5f);
    AddClipState(*c, 0, clips, "Idle");
    c->SetDefaultState(0, "Idle");
    c->AddBlendState(0, "Move", Locomotion1D(clips));
    const bool triggers = style == UnitControllerStyle::Triggers;
    // The results are kept because the transitions for these states differ by style and are added
    // further down.
    const bool hasDeath = AddClipState(*c, 0, clips, "Death");
    if (hasDeath) c->SetTerminal(0, "Death");
    const bool hasPoint = AddClipState(*c, 0, clips, "Point");

    if (triggers) {
        for (const char* name : {"Idle", "Move", "Run", "Death", "Dead", "Point"})
            c->AddParameter(name, AnimParamType::Trigger);
        AddClipState(*c, 0, clips, "Run");
        if (hasDeath) {
            c->AddTransition(0, When({}, "Death", {If("Death")}, 0.1f));
            // Death and Dead are two names for the same command; both lead to the Death state.
            c->AddTransition(0, When({}, "Death", {If("Dead")}, 0.1f));
        }
        c->AddTransition(0, When({}, "Idle", {If("Idle")}));
        c->AddTransition(0, When({}, "Move", {If("Move")}));
        c->AddTransition(0, When({}, "Run", {If("Run")}));
        if (hasPoint) {
            c->AddTransition(0, When({}, "Point", {If("Point")}));
            c->AddTransition(0, AtEnd("Point", "Idle"));
        }
        // One-shots end in Idle whatever came before, so a unit that was moving needs a new Move
        // trigger to go on.
        AddOneShots(*c, clips, "Idle", true);
        return c;
    }

    // From here on only the Bools style applies, as the Triggers branch has returned.
    for (const char* name : {"Move", "Idle", "Death", "Point"})
        c->AddParameter(name, AnimParamType::Bool);
    if (hasDeath) {
        c->AddTransition(0, When({}, "Death", {If("Death")}, 0.1f));
        c->AddTransition(0, When("Death", "Idle", {IfNot("Death")}, 0.3f));
    }
    if (hasPoint) {
        c->AddTransition(0, When({}, "Point", {If("Point")}));
        c->AddTransition(0, When("Point", "Idle", {IfNot("Point")}));
    }
    c->AddTransition(0, When("Idle", "Move", {If("Move")}));
    c->AddTransition(0, When("Move", "Idle", {IfNot("Move")}));
    for (const char* name : kOneShots) {
        if (!AddClipState(*c, 0, clips, name)) continue;
        c->AddParameter(name, AnimParamType::Trigger);
        AnimTransition t = When({}, name, {If(name)}, 0.08f);
        t.canTransitionToSelf = true;
        c->AddTransition(0, t);
        // Both exits come due at the end of the clip. The conditional one is added first and gives
        // a unit with Move set a direct way back to moving; the other has no condition and covers
        // a standing unit.
        c->AddTransition(0, AtEnd(name, "Move", {If("Move")}));
        c->AddTransition(0, AtEnd(name, "Idle"));
    }
    return c;
}

// Idle and Drive follow the Driving flag in both directions, while Wreck enters Death from any
// state and no transition out of Death is added.
std::shared_ptr<const AnimatorController> MakeCarController(const ClipLibrary& clips) {
    auto c = std::make_shared<AnimatorController>("Car");
    c->AddParameter("Driving", AnimParamType::Bool).AddParameter("Wreck", AnimParamType::Trigger);
    c->AddLayer("Base");
    AddClipState(*c, 0, clips, "Idle");
    c->SetDefaultState(0, "Idle");
    if (AddClipState(*c, 0, clips, "Drive")) {
        c->AddTransition(0, When("Idle", "Drive", {If("Driving")}, 0.2f));
        c->AddTransition(0, When("Drive", "Idle", {IfNot("Driving")}, 0.3f));
    }
    if (AddClipState(*c, 0, clips, "Death")) {
        c->SetTerminal(0, "Death");
        c->AddTransition(0, When({}, "Death", {If("Wreck")}, 0.05f));
    }
    return c;
}

}  // namespace engine
