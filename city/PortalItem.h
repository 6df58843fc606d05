#pragma once
// PortalItem: one of the two portals the portal gun places. Its trigger (a collider on the same
// object) sends PORTAL_START
// (PortalItem*) when the player walks in and PORTAL_End when the player walks out; on
// PORTAL_START every portal marks itself busy and every portal other than the one entered moves
// the player to itself, so the player arrives inside the other portal without bouncing back
// (the controller is switched off for the move, which leaves the first trigger silently) and is
// free to use them again once out. Between trips it turns to face the player.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Tarnok {

class PortalItem final : public engine::ComponentOf<PortalItem> {
public:
    bool portaling = false;
    glm::vec3 lookPoint{0.0f};
    engine::ObjectRef currentItem;
    bool inited = false;

    void Init();
    void PortalStart(PortalItem* const& item);
    void PortalEnd();
    void Recycle();

    void OnPhysicsStep() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnDestroyed() override;

private:
    void Unregister();
};

}  // namespace Tarnok
