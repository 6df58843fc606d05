/*
 * Splits placing a TNT block into aiming and acting. OnFrame casts the view ray and stores whether
 * it met the ground, where, and the marker position; Attack then reads that stored result instead
 * of casting again. Show and Hide both clear onGround, so an attack before the next ray is refused
 * rather than using a spot from an earlier time in hand.
 */
#include "city/WeaponTNT.h"

#include "city/Block_TNT.h"
#include "city/GlobalTool.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void WeaponTNT::PlaceMarker(glm::vec3 at) {
    if (engine::GameObject* m = marker.Get()) m->SetPosition(at);
}

void WeaponTNT::Show() {
    NewWeapon::Show();
    currentPos = defaultPos;
    onGround = false;
    PlaceMarker(defaultPos);
}

void WeaponTNT::Hide() {
    NewWeapon::Hide();
    onGround = false;
    PlaceMarker(defaultPos);
}

void WeaponTNT::OnFrame() {
    FrameStep();
    const engine::GameObject* cam = camera.Get();
    const glm::vec3 origin = cam != nullptr ? cam->Position() : Object().Position();
    const glm::vec3 forward = cam != nullptr ? cam->Forward() : Player::LookDir();
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const std::optional<engine::RayHit> hit =
        physics.Queries().RayCast(origin, forward, placeRange, layerMask_Place);
    const engine::GameObject* object = hit ? physics.ObjectOf(hit->hit) : nullptr;
    onGround = object != nullptr && object->CompareTag("ground");
    if (onGround) {
        placeHit = hit->point;
        currentDis = hit->distance;
        // A hit 10 units away gives the point 9 units along the ray; the height is then
        // overwritten, so only x and z come from the view.
        currentPos = origin + forward * (currentDis - 1.0f);
        currentPos.y = 0.3f;
        PlaceMarker(currentPos);
    } else {
        PlaceMarker(defaultPos);
    }
}

// The sound and the swing come before the checks, so a refused attack plays them too.
void WeaponTNT::Attack() {
    SoundMgr::Instance().PlayOneShot(Sounds::WeaponBlock);
    BaseAttack();
    Trigger("Attack");
    if (!onGround) {
        GameMsg::Send(Msg::GAME_MESSAGE, "该位置无法放置");
        return;
    }
    if (!GlobalTool::SafeDistance(placeHit, 2.0f)) {
        GameMsg::Send(Msg::GAME_MESSAGE, "距离太近无法放置");
        return;
    }
    const engine::GameObject* original = prefab.Get();
    engine::GameObject* copy =
        original != nullptr ? PoolMgr::Instance().Get(*original, currentPos) : nullptr;
    Block_TNT* block = copy != nullptr ? copy->Get<Block_TNT>() : nullptr;
    if (block == nullptr) return;
    // Init runs at every placement because a pooled copy may have been used before.
    block->Init();
    GameMsg::Send(Msg::UPDATE_TNTEXPLOSION, true);
}

}  // namespace Tarnok
