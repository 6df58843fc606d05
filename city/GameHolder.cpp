/*
 * Hands out a stand's reward by one of two routes. Vehicle stands give in InitHolderReward and
 * hide; weapon and unit stands stay up until the player enters the trigger, which calls
 * GetHolderReward directly or, for a reward stand, only sends a message carrying the stand. A
 * completed give in GetHolderReward adds to given_ and hides the stand, while its early returns
 * leave both as they were.
 */
#include "city/GameHolder.h"

#include <glm/gtc/quaternion.hpp>

#include "city/LookAtPlayer.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/SandboxVehicle.h"
#include "engine/base/Log.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void GameHolder::InitHolderReward() {
    if (engine::GameObject* badge = viodeObj.Get()) badge->SetActive(reward);
    if (type != HolderType::Vehicle) {
        Object().SetActive(true);
        return;
    }
    // A car stand is never walked into: its car stands out at once, parked, and the stand goes.
    if (const engine::GameObject* source = prefab.Get()) {
        engine::GameObject* car =
            PoolMgr::Instance().Get(*source, Object().Position() + offset, Object().Rotation());
        if (auto* unit = car != nullptr ? car->Get<SandboxVehicle>() : nullptr) {
            unit->Init(false);
            // Counts only a car that carries a SandboxVehicle; the stand hides below in either
            // case.
            ++given_;
        }
    } else {
        engine::Log::Warning("GameHolder: " + Object().Name() + " has no car template");
    }
    Object().SetActive(false);
}

void GameHolder::OnAfterFrame() {
    FacePlayer(Object());
}

void GameHolder::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->ActiveInHierarchy() || !other->CompareTag("Player")) return;
    if (reward) {
        // Nothing is given yet: the stand stays up and given_ is unchanged until GetHolderReward
        // is called on it.
        GameHolder* self = this;
        GameMsg::Send(Msg::GAME_HOLDER, self);
        return;
    }
    GetHolderReward();
}

void GameHolder::GetHolderReward() {
    // Also keeps a second call, made while a weapon stand waits to return, from handing out the
    // weapon again and starting another timer.
    if (!Object().ActiveInHierarchy()) {
        engine::Log::Warning("GameHolder: " + Object().Name() + " is not on offer");
        return;
    }
    engine::Engine& e = OwnerEngine();
    switch (type) {
        case HolderType::Sandbox: {
            const engine::GameObject* source = prefab.Get();
            if (source == nullptr) {
                engine::Log::Warning("GameHolder: " + Object().Name() + " has no unit template");
                return;
            }
            engine::GameObject* unit =
                PoolMgr::Instance().Get(*source, Object().Position() + offset, Object().Rotation());
            NewSandboxItem* item = unit != nullptr ? unit->Get<NewSandboxItem>() : nullptr;
            // Without a manager the unit still comes out and is initialised, only unlisted.
            if (NewSandboxMgr* sandbox = NewSandboxMgr::Instance(); sandbox && item)
                sandbox->AddItem(*item);
            if (item != nullptr) item->Init(true);
            break;
        }
        case HolderType::Weapon: {
            Player* player = Player::Instance();
            // Checked before anything changes, so a player without this weapon leaves the stand on
            // offer with no timer running.
            if (player == nullptr || player->GetWeapon(weaponID) == nullptr) {
                engine::Log::Warning("GameHolder: no player weapon to hand out");
                return;
            }
            player->SetWeapon(weaponID);
            // Detached: the stand is hidden until then, and its own timers stop with it.
            const engine::ObjectRef stand = ObjectHandle();
            // The callback carries a handle, so a stand destroyed during the wait is simply not
            // shown again.
            e.Timers().AfterDetached(static_cast<double>(NewDataMgr::HolderCD), [stand] {
                if (engine::GameObject* object = stand.Get()) object->SetActive(true);
            });
            break;
        }
        case HolderType::Vehicle:
            // Its car went out at the start (InitHolderReward); the stand has nothing to give.
            return;
    }
    ++given_;
    Object().SetActive(false);
}

}  // namespace Tarnok
