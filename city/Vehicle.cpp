#include "city/Vehicle.h"

#include "city/NewSandboxItem.h"
#include "city/Player.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void Vehicle::Init() {
    inited = true;
    taking = false;
    driving = false;
}

void Vehicle::Enter() {
    driving = true;
}

void Vehicle::Leave() {
    driving = false;
}

void Vehicle::Release() {
    // The player rides as a child of the root: out first, or it would go to the pool with it.
    if (driving) {
        if (Player* player = Player::Instance()) player->OutVehicle();
    }
    inited = false;
    driving = false;
}

void Vehicle::Recycle() {
    // A placed car goes back through its unit record, which also leaves the sandbox's lists.
    if (NewSandboxItem* unit = Get<NewSandboxItem>()) {
        unit->Recycle();
        return;
    }
    if (!inited) return;
    Release();
    engine::GameObject* back = root.Get() != nullptr ? root.Get() : &Object();
    PoolMgr::Instance().Push(*back);
}

void Vehicle::OnContactEnter(const engine::Contact& contact) {
    if (!inited) return;
    const std::uint64_t frame = OwnerEngine().Time().FrameCount();
    if (frame != contactFrame_) {
        contactFrame_ = frame;
        struckThisFrame_.clear();
    }
    for (const engine::ObjectRef& struck : struckThisFrame_)
        if (struck == contact.other) return;
    struckThisFrame_.push_back(contact.other);
    Contact(contact);
}

}  // namespace Tarnok
