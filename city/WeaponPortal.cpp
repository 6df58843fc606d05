/*
 * Places portals in turn. A ray along the view finds the spot, two distance checks can refuse it
 * with a message, and PlacePortal gets the offset point together with placeIndex.
 */
#include "city/WeaponPortal.h"

#include "city/GlobalTool.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

void WeaponPortal::Attack() {
    BaseAttack();
    const engine::GameObject* cam = camera.Get();
    const glm::vec3 origin = cam != nullptr ? cam->Position() : Object().Position();
    const glm::vec3 forward = cam != nullptr ? cam->Forward() : Player::LookDir();
    const std::optional<engine::RayHit> hit = engine::PhysicsService::Of(OwnerEngine())
                                                  .Queries()
                                                  .RayCast(origin, forward, placeRange, layerMask);
    if (!hit) {
        GameMsg::Send(Msg::GAME_MESSAGE, "传送门只能在地面放置");
        return;
    }
    // This check takes the raw hit point; the later one takes the point with placeOffset added,
    // which is where the portal goes.
    if (!GlobalTool::SafeDistance(hit->point, 5.0f)) {
        GameMsg::Send(Msg::GAME_MESSAGE, "距离太近无法放置");
        return;
    }
    const glm::vec3 p = hit->point + placeOffset;
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    const engine::GameObject* other = mgr != nullptr ? mgr->GetPortalItem(placeIndex) : nullptr;
    if (!GlobalTool::SafeDistance(p, 5.0f, other)) {
        GameMsg::Send(Msg::GAME_MESSAGE, "传送门的距离太近了");
        return;
    }
    if (mgr == nullptr) return;
    mgr->PlacePortal(p, placeIndex);
    // Turns 0 into 1 and 1 into 0. Each refusal returns earlier, so a failed shot keeps its index
    // for the next try.
    placeIndex = 1 - placeIndex;
}

}  // namespace Tarnok
