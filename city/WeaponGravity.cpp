/*
 * Runs the gravity tool on two separate paths. OnFrame keeps the aimed object in sandboxObj and,
 * while moving is set, drags the unit in sandboxItem; Take turns the first into the second, and
 * Put or Release ends the hold. Attack is the place shot: it casts its own ray, ignores the aimed
 * object and does not place while a unit is held. Both paths share the one line, and the crosshair
 * listens to stateParam, which is sent by pointer.
 */
#include "city/WeaponGravity.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "city/GlobalTool.h"
#include "city/NewGuideMgr.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/PhysicsService.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {
namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}

glm::vec3 WeaponGravity::ViewOrigin() const {
    // Without a camera the view starts at the tool itself, and ViewForward then takes the player's
    // look direction.
    const engine::GameObject* cam = camera.Get();
    return cam != nullptr ? cam->Position() : Object().Position();
}

glm::vec3 WeaponGravity::ViewForward() const {
    const engine::GameObject* cam = camera.Get();
    return cam != nullptr ? cam->Forward() : Player::LookDir();
}

void WeaponGravity::Show() {
    NewWeapon::Show();
    // Forgets the target of the last time in hand, so the white crosshair sent below agrees with
    // an empty aim.
    sandboxObj = nullptr;
    moving = false;
    if (engine::LineView* l = line.Get()) l->visible = false;
    stateParam.active = true;
    if (engine::AudioPlayerComponent* hum = audiosource.Get()) hum->Player().Stop();
    stateParam.color = kWhite;
    GameMsg::Send(Msg::UPDATE_GRAVITYMOVE, &stateParam);
}

void WeaponGravity::Hide() {
    NewWeapon::Hide();
    moving = false;
    if (engine::LineView* l = line.Get()) l->visible = false;
    stateParam.active = false;
    if (engine::AudioPlayerComponent* hum = audiosource.Get()) hum->Player().Stop();
    stateParam.color = kWhite;
    GameMsg::Send(Msg::UPDATE_GRAVITYMOVE, &stateParam);
}

void WeaponGravity::Notify() {
    if (NewGuideMgr::Guided || NewGuideMgr::MoveDisabled) return;
    GameMsg::Send(Msg::UPDATE_GRAVITYMOVE, &stateParam);
}

void WeaponGravity::ShowLine(glm::vec3 to) {
    engine::LineView* l = line.Get();
    if (l == nullptr) return;
    const engine::GameObject* start = startPoint.Get();
    l->SetPoints(start != nullptr ? start->Position() : Object().Position(), to);
    l->visible = true;
}

namespace {

// A placed unit that was recycled (or not yet placed) is nothing to aim at or hold.
bool GoneUnit(const engine::GameObject* object) {
    // Null counts as not gone, so OnFrame resets the crosshair only when there was a target. An
    // object that belongs to no unit is not gone either.
    if (object == nullptr) return false;
    const NewSandboxItem* unit = object->GetOnSelfParentOrGrandparent<NewSandboxItem>();
    return unit != nullptr && !unit->InPlay();
}

}  // namespace

void WeaponGravity::Release() {
    moving = false;
    sandboxItem = nullptr;
    if (engine::LineView* l = line.Get()) l->visible = false;
    if (engine::AudioPlayerComponent* hum = audiosource.Get()) hum->Player().Stop();
}

void WeaponGravity::OnFrame() {
    FrameStep();
    if (moving) {
        // Tested before the drag below, so a unit recycled since the last frame is let go instead
        // of being moved.
        const NewSandboxItem* held = sandboxItem.Get();
        if (held == nullptr || !held->InPlay()) Release();
    }
    if (GoneUnit(sandboxObj.Get())) {
        sandboxObj = nullptr;
        stateParam.color = kWhite;
        Notify();
    }
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const std::optional<engine::RayHit> hit =
        physics.Queries().RayCast(ViewOrigin(), ViewForward(), hitRange, layerMask);
    if (hit) {
        const engine::GameObject* object = physics.ObjectOf(hit->hit);
        // A new target is taken only when none is held in sandboxObj, which makes the aim stick.
        // The object need not be a placed unit; Take checks that later.
        if (sandboxObj.Get() == nullptr && object != nullptr && !object->CompareTag("block")) {
            sandboxObj = object;
            stateParam.color = hitColor;
            Notify();
        }
    } else if (sandboxObj.Get() != nullptr && !moving) {
        // Reached only when the ray meets nothing and no drag is on, because a dragged unit may
        // leave the ray without being lost.
        sandboxObj = nullptr;
        stateParam.color = kWhite;
        Notify();
    }
    if (moving) {
        DragStep();
        if (const NewSandboxItem* unit = sandboxItem.Get()) ShowLine(unit->CenterPoint());
    }
}

void WeaponGravity::Take() {
    // Fired before the checks, so a grab at nothing still sets off the trigger.
    Trigger("Take");
    const engine::GameObject* aimed = sandboxObj.Get();
    if (aimed == nullptr) return;
    NewSandboxItem* unit = aimed->GetOnSelfParentOrGrandparent<NewSandboxItem>();
    // Aim may rest on something that is no unit, or on one recycled since the last frame; neither
    // can be lifted.
    if (unit == nullptr || !unit->InPlay()) return;
    if (engine::AudioPlayerComponent* hum = audiosource.Get();
        hum != nullptr && NewDataMgr::Instance().Sound()) {
        // The hum loops for the whole hold, so each way of ending it (Put, Release, Hide) has to
        // stop the player.
        hum->Player().SetLoop(true);
        hum->Player().Play();
    }
    ShowLine(unit->CenterPoint());
    // Measured from the player, not from the camera, and DragStep must use the same origin or the
    // unit would jump when grabbed.
    dragDistance = glm::distance(Player::Position(), unit->CenterPoint());
    sandboxItem = unit;
    unit->Take();
    moving = true;
}

void WeaponGravity::DragStep() {
    NewSandboxItem* unit = sandboxItem.Get();
    if (unit == nullptr) return;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const glm::vec3 forward = ViewForward();
    // The ray starts at the view origin while dragDistance counts from the player, so it gets 10
    // more to cover the gap between them.
    const std::optional<engine::RayHit> hit =
        physics.Queries().RayCast(ViewOrigin(), forward, dragDistance + 10.0f, layerMask_Drag);
    const glm::vec3 player = Player::Position();
    glm::vec3 target = player + forward * dragDistance;
    // A surface nearer than the grab distance stops the unit there. With dragDistance 8 the ray
    // reaches 18: a wall 5 from the player pulls the target to the wall, while one 12 away is
    // ignored and the target stays 8 ahead.
    if (hit && glm::distance(player, hit->point) <= dragDistance) target = hit->point;
    // Looking steeply down would put the target below zero: from height 1 with dragDistance 8,
    // straight down gives -7, which becomes 0.
    target.y = std::clamp(target.y, 0.0f, 99.0f);
    unit->Move(target);
}

void WeaponGravity::Put() {
    moving = false;
    if (engine::LineView* l = line.Get()) l->visible = false;
    Trigger("Put");
    NewSandboxItem* unit = sandboxItem.Get();
    if (unit == nullptr) return;
    if (engine::AudioPlayerComponent* hum = audiosource.Get()) hum->Player().Stop();
    unit->Put();
    sandboxItem = nullptr;
    // Reached only when a unit was really held, so an empty Put does not advance the tutorial.
    NewGuideMgr::Advance();
}

void WeaponGravity::Attack() {
    BaseAttack();
    // Cleared before any return, so a refused shot, or one fired while holding a unit, leaves no
    // old point behind.
    lastPlacePoint.reset();
    if (moving) return;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const glm::vec3 origin = ViewOrigin();
    const glm::vec3 forward = ViewForward();
    const std::optional<engine::RayHit> hit =
        physics.Queries().RayCast(origin, forward, placeRange, layerMask_Place);
    // Fetched again for each shot; the member's initial 3 does not decide a placement.
    safeDistance = NewSandboxMgr::Get_SafeDistance();
    std::optional<glm::vec3> place;
    if (!hit) {
        place = origin + forward * 15.0f;
    } else {
        const engine::GameObject* object = physics.ObjectOf(hit->hit);
        if (object != nullptr && object->CompareTag("ground")) {
            if (!GlobalTool::SafeDistance(hit->point, safeDistance)) {
                GameMsg::Send(Msg::GAME_MESSAGE, "距离太近无法放置");
            } else if (engine::NavService::Of(OwnerEngine())
                           .Queries()
                           .SamplePosition(hit->point, 1.0f)) {
                // With the default offset a ground hit at (10, 0, 4) places at (10.5, 0.5, 4.5).
                // The sky point and the safe place point get no offset.
                place = hit->point + placeOffset;
            } else {
                GameMsg::Send(Msg::GAME_MESSAGE, "室内空间无法放置");
            }
        } else if (!GlobalTool::SafeDistance(hit->point, safeDistance)) {
            GameMsg::Send(Msg::GAME_MESSAGE, "距离太近无法放置");
        } else if (std::optional<glm::vec3> safe =
                       GlobalTool::SafePlacePoint(hit->point, safeDistance)) {
            place = safe;
        } else {
            GameMsg::Send(Msg::GAME_MESSAGE, "该位置无法放置");
        }
    }
    if (!place) return;
    lastPlacePoint = place;
    ShowLine(*place);
    // The delayed call captures a copy of the reference instead of the tool, and tests it when it
    // runs, as the line may be gone by then. If a grab starts within the 0.1 s, OnFrame shows the
    // line again on its next step.
    const engine::Ref<engine::LineView> shown = line;
    GlobalTool::DelayInvoke(0.1, [shown] {
        if (engine::LineView* l = shown.Get()) l->visible = false;
    });
    GameMsg::Send(Msg::SANDBOX_PLACEITEM, *place);
}

}  // namespace Tarnok
