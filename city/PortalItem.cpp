/*
 * Carries the player between portals by bus messages: entering one trigger sends a start that
 * reaches every registered portal, and the ones not entered pull the player to themselves. A
 * shared busy state, kept as a flag in each portal, blocks further trips until the player leaves a
 * trigger. Init and Recycle bracket each use of a pooled object.
 */
#include "city/PortalItem.h"

#include <glm/geometric.hpp>

#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "engine/core/Contact.h"
#include "engine/physics/Colliders.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

// Registers only when not yet in use, so calling it again merely resets the trigger and the flag.
void PortalItem::Init() {
    if (!inited) {
        GameMsg::Register(Msg::SANDBOX_CLEARITEM, this, &PortalItem::Recycle);
        GameMsg::Register(Msg::PORTAL_START, this, &PortalItem::PortalStart);
        GameMsg::Register(Msg::PORTAL_End, this, &PortalItem::PortalEnd);
    }
    inited = true;
    if (engine::Collider* trigger = Get<engine::Collider>()) {
        trigger->SetTrigger(true);
        trigger->SetEnabled(true);
    }
    portaling = false;
}

void PortalItem::Unregister() {
    GameMsg::Remove(Msg::SANDBOX_CLEARITEM, this, &PortalItem::Recycle);
    GameMsg::Remove(Msg::PORTAL_START, this, &PortalItem::PortalStart);
    GameMsg::Remove(Msg::PORTAL_End, this, &PortalItem::PortalEnd);
}

void PortalItem::OnPhysicsStep() {
    if (portaling || !Player::IsActive()) return;
    const glm::vec3 player = Player::Position();
    const glm::vec3 self = Object().Position();
    // Height is ignored: offsets of 3 and 4 give 5, so it turns; within 3 it holds still.
    if (glm::length(glm::vec2(player.x - self.x, player.z - self.z)) <= 3.0f) return;
    lookPoint = glm::vec3(player.x, self.y, player.z);
    Object().FaceTowardsLevel(lookPoint);
}

void PortalItem::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (!inited || portaling || other == nullptr || !other->CompareTag("Player")) return;
    PortalItem* self = this;
    GameMsg::Send(Msg::PORTAL_START, self);
}

void PortalItem::OnTriggerExit(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    // Does not test `portaling`, since this exit is what clears it.
    if (!inited || other == nullptr || !other->CompareTag("Player")) return;
    GameMsg::Send(Msg::PORTAL_End);
}

void PortalItem::PortalStart(PortalItem* const& item) {
    currentItem = item != nullptr ? item->ObjectHandle() : engine::ObjectRef();
    // Set before the move, so arriving in this trigger does not start another trip.
    portaling = true;
    if (item == this) return;
    if (Player* player = Player::Instance()) player->Portal(*this);
}

void PortalItem::PortalEnd() {
    portaling = false;
}

void PortalItem::Recycle() {
    if (!inited) return;
    // Lowered first, so a repeated call or later destruction does not unregister twice.
    inited = false;
    if (NewSandboxMgr* mgr = NewSandboxMgr::Instance()) mgr->RemovePortal(*this);
    Unregister();
    PoolMgr::Instance().Push(Object());
}

void PortalItem::OnDestroyed() {
    if (inited) Unregister();
    inited = false;
}

}  // namespace Tarnok
