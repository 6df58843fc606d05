#pragma once
// NewSandboxItem: the base of every placed sandbox unit (fighters, placeable buildings, later
// the car). NewSandboxMgr takes a copy from the pool and calls Init; the gravity tool grabs it
// (Take), drags it (Move) and drops it (Put); the match's notices pause it (GAME_PAUSED), start
// and end its fighting (SANDBOX_FIGHTSTATE) and recycle it (SANDBOX_CLEARITEM, GAME_RESET).
// Subclasses add their rules through the virtual steps and changes; this base runs the step of
// the current state every frame while the unit is inited and not dead, then counts the attack
// cool-down down.
//
// Recycle is guarded by `inited`: a second call does nothing, so one copy is never pushed to
// the pool twice. A unit whose health ran out stays on its way to death: pause, grab, drop and
// resume leave the Death state alone (see Dying()).

#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "voxel/VoxelObjHooks.h"

namespace Tarnok {

class HealthItem;

enum class SandboxType { Paper = 0, Enemy = 1, Allies = 2, Vehicle = 3, Building = 4, Weapon = 5 };
enum class SandboxState { None = 0, Idle = 1, Move = 2, Attack = 3, Hurt = 4, Death = 5 };
enum class SandboxAtk { Melee = 0, Shoot = 1, None = 2 };

std::string_view ToName(SandboxType type);
std::string_view ToName(SandboxState state);
std::string_view ToName(SandboxAtk atk);
std::optional<SandboxType> SandboxTypeFrom(std::string_view name);
std::optional<SandboxAtk> SandboxAtkFrom(std::string_view name);

class NewSandboxItem : public engine::ComponentOf<NewSandboxItem>, public Frangor::ISandboxItem {
public:
    SandboxType type = SandboxType::Building;
    SandboxState state = SandboxState::None;
    SandboxAtk atk = SandboxAtk::None;
    engine::Ref<HealthItem> healthItem;
    int health = 100;
    int atkRange = 10;
    int atkDamage = 50;
    float atkTimer = 1.0f;
    bool dead = false;
    bool inited = false;
    bool attacking = false;
    /// Attack cool-down left, seconds.
    float timer = 0.0f;
    /// The object whose meshes (with its children's) give the centre point; none: the position.
    engine::ObjectRef renderer;
    /// Grabbed by the gravity tool.
    bool held = false;
    /// The object the pool hands out and takes back, which Move places (null: this object).
    /// A placed building's voxel object sits on a child of it.
    engine::ObjectRef root;

    NewSandboxItem() = default;
    /// A copy starts unplaced: not inited, not registered.
    NewSandboxItem(const NewSandboxItem& other);

    /// Base part, called last by every subclass: dead false, inited true, the four
    /// registrations.
    virtual void Init(bool fight);
    virtual void Take();
    /// Sets the position (the gravity tool drags with it).
    virtual void Move(glm::vec3 pos);
    virtual void Put();
    virtual void GamePaused(bool paused);
    virtual void FightState(bool fight);
    /// Once per Init: inited false, back to the pool, out of the manager's lists, the four
    /// registrations removed.
    void Recycle() override;

    virtual void StateNone() {}
    virtual void StateIdle() {}
    virtual void StateMove() {}
    virtual void StateAttack() {}
    virtual void StateHurt() {}
    virtual void StateDeath() {}
    virtual void ChangeNone() { state = SandboxState::None; }
    virtual void ChangeIdle() { state = SandboxState::Idle; }
    virtual void ChangeMove() { state = SandboxState::Move; }
    virtual void ChangeAttack() { state = SandboxState::Attack; }
    virtual void ChangeHurt() { state = SandboxState::Hurt; }
    virtual void ChangeDeath() { state = SandboxState::Death; }
    virtual bool OnNavMesh() const { return true; }

    engine::GameObject& Root() const;
    /// The centre of the renderer's bounds, or the unit's position without a renderer.
    glm::vec3 CenterPoint() const;
    /// Inited, active and enabled: a unit in play. The gravity tool counts anything else as
    /// nothing aimed.
    bool InPlay() const;
    /// The health ran out (or Death was entered): nothing but the death step may change it.
    bool Dying() const;

    void OnFrame() override;
    void OnDestroyed() override;

protected:
    /// The state's step, then the cool-down; the manager's benches and tests call it through
    /// OnFrame.
    void StepStates(float dt);

private:
    void Unregister();
    bool registered_ = false;
};

}  // namespace Tarnok
