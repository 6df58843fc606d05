/*
 * Gives placed units their shared life cycle. Init marks a unit as in play and registers it for
 * four notices, OnFrame runs the step of its current state, and Recycle returns it to the pool,
 * takes it off the manager's lists and unregisters it. The flag inited gates both the steps and
 * Recycle, while registered_ keeps registration and removal in pairs. Subclasses supply the
 * behaviour by overriding the empty steps.
 */
#include "city/NewSandboxItem.h"

#include "city/HealthItem.h"
#include "city/NewSandboxMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ObjectBounds.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

namespace {

// The tables are indexed by the enum values, so their order must follow the enums in the header.
constexpr std::string_view kTypeNames[] = {"Paper",   "Enemy",    "Allies",
                                           "Vehicle", "Building", "Weapon"};
constexpr std::string_view kStateNames[] = {"None", "Idle", "Move", "Attack", "Hurt", "Death"};
constexpr std::string_view kAtkNames[] = {"Melee", "Shoot", "None"};

template <class E, std::size_t N>
std::optional<E> FromName(const std::string_view (&names)[N], std::string_view name) {
    // The match is exact and case-sensitive: "Enemy" gives index 1, while "enemy" gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToName(SandboxType type) {
    return kTypeNames[static_cast<int>(type)];
}
std::string_view ToName(SandboxState state) {
    return kStateNames[static_cast<int>(state)];
}
std::string_view ToName(SandboxAtk atk) {
    return kAtkNames[static_cast<int>(atk)];
}
std::optional<SandboxType> SandboxTypeFrom(std::string_view name) {
    return FromName<SandboxType>(kTypeNames, name);
}
std::optional<SandboxAtk> SandboxAtkFrom(std::string_view name) {
    return FromName<SandboxAtk>(kAtkNames, name);
}

// Fields left out here (dead, inited, attacking, timer, held, registered_) take their header
// defaults. Copying registered_ would make Init skip the registrations for the copy. A new field
// must be added to this list if copies are to keep its value.
NewSandboxItem::NewSandboxItem(const NewSandboxItem& other)
    : engine::ComponentOf<NewSandboxItem>(other),
      Frangor::ISandboxItem(other),
      type(other.type),
      state(SandboxState::None),
      atk(other.atk),
      healthItem(other.healthItem),
      health(other.health),
      atkRange(other.atkRange),
      atkDamage(other.atkDamage),
      atkTimer(other.atkTimer),
      renderer(other.renderer),
      root(other.root) {
}

engine::GameObject& NewSandboxItem::Root() const {
    engine::GameObject* r = root.Get();
    return r != nullptr ? *r : Object();
}

void NewSandboxItem::Init(bool) {
    dead = false;
    inited = true;
    // The flags above are set before this guard, so a repeated Init revives the unit without
    // registering it twice. state, health and timer are not reset here.
    if (registered_) return;
    registered_ = true;
    GameMsg::Register(Msg::GAME_PAUSED, this, &NewSandboxItem::GamePaused);
    GameMsg::Register(Msg::SANDBOX_FIGHTSTATE, this, &NewSandboxItem::FightState);
    GameMsg::Register(Msg::SANDBOX_CLEARITEM, this, &NewSandboxItem::Recycle);
    GameMsg::Register(Msg::GAME_RESET, this, &NewSandboxItem::Recycle);
}

void NewSandboxItem::Unregister() {
    // Both Recycle and OnDestroyed come here, so the second call must do nothing.
    if (!registered_) return;
    registered_ = false;
    // After GameMsg::Clear the names are gone and so are the listeners.
    const auto& dict = GameMsg::Instance().MsgDict;
    if (dict.contains(Msg::GAME_PAUSED))
        GameMsg::Remove(Msg::GAME_PAUSED, this, &NewSandboxItem::GamePaused);
    if (dict.contains(Msg::SANDBOX_FIGHTSTATE))
        GameMsg::Remove(Msg::SANDBOX_FIGHTSTATE, this, &NewSandboxItem::FightState);
    if (dict.contains(Msg::SANDBOX_CLEARITEM))
        GameMsg::Remove(Msg::SANDBOX_CLEARITEM, this, &NewSandboxItem::Recycle);
    if (dict.contains(Msg::GAME_RESET))
        GameMsg::Remove(Msg::GAME_RESET, this, &NewSandboxItem::Recycle);
}

void NewSandboxItem::Take() {
    held = true;
    // A kinematic body ignores forces and gravity, which would otherwise pull against the
    // positions that Move sets.
    if (engine::RigidBody* body = Get<engine::RigidBody>()) body->SetKinematic(true);
}

void NewSandboxItem::Move(glm::vec3 pos) {
    Root().SetPosition(pos);
}

void NewSandboxItem::Put() {
    held = false;
    if (engine::RigidBody* body = Get<engine::RigidBody>()) body->SetKinematic(false);
}

void NewSandboxItem::GamePaused(bool) {
}
void NewSandboxItem::FightState(bool) {
}

void NewSandboxItem::Recycle() {
    // A second recycle (death and erase in one frame, a double notice) would queue the copy
    // twice and the pool would hand one object out two times.
    if (!inited) return;
    // Cleared before the calls below, so a Recycle that comes back through one of them stops at
    // the guard.
    inited = false;
    held = false;
    // The pool gets Root(), since this component may sit on a child of the object that was handed
    // out.
    PoolMgr::Instance().Push(Root());
    if (NewSandboxMgr* mgr = NewSandboxMgr::Instance()) mgr->RemoveItem(*this);
    Unregister();
}

glm::vec3 NewSandboxItem::CenterPoint() const {
    // A renderer object without bounds falls through to the position as well.
    if (const engine::GameObject* r = renderer.Get())
        if (const std::optional<engine::Bounds> b = engine::WorldBoundsOf(*r)) return b->center;
    return Object().Position();
}

bool NewSandboxItem::InPlay() const {
    return inited && IsActiveAndEnabled();
}

bool NewSandboxItem::Dying() const {
    return state == SandboxState::Death;
}

void NewSandboxItem::OnFrame() {
    StepStates(OwnerEngine().Time().DeltaTime());
}

void NewSandboxItem::StepStates(float dt) {
    // Death also freezes the attack cool-down, since this returns before the countdown.
    if (!inited || dead) return;
    switch (state) {
        case SandboxState::None:
            StateNone();
            break;
        case SandboxState::Idle:
            StateIdle();
            break;
        case SandboxState::Move:
            StateMove();
            break;
        case SandboxState::Attack:
            StateAttack();
            break;
        case SandboxState::Hurt:
            StateHurt();
            break;
        case SandboxState::Death:
            StateDeath();
            break;
    }
    // Runs after the step, so an attack begun in this frame already loses dt. With timer 1.0 and
    // dt 0.25, attacking ends in the fourth frame.
    if (attacking) {
        timer -= dt;
        if (timer <= 0.0f) attacking = false;
    }
}

void NewSandboxItem::OnDestroyed() {
    // Covers a unit destroyed without being recycled, whose registrations would otherwise point at
    // a dead object.
    Unregister();
    inited = false;
}

}  // namespace Tarnok
