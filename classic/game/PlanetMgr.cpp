/*
 * Spawns a planet's bots and switches their fighting on and off as bodies enter and leave the
 * zone. The items list decides what an entry does: empty means CreateBots, otherwise SetFighting
 * wakes the units already there.
 */
#include "classic/game/PlanetMgr.h"

#include <algorithm>

#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

void PlanetMgr::CreateBots(bool fight) {
    const engine::GameObject* templ = bot.Get();
    if (templ == nullptr) return;
    for (const engine::ObjectRef& point : points) {
        const engine::GameObject* at = point.Get();
        if (at == nullptr) continue;
        engine::GameObject* made =
            Tarnok::PoolMgr::Instance().Get(*templ, at->Position(), at->Rotation());
        SandboxItem* unit = made != nullptr ? made->Get<SandboxItem>() : nullptr;
        if (unit == nullptr) continue;
        // The link is set before Init, so the unit already knows its group while it initialises.
        unit->planetMgr = engine::Ref<UnitGroup>(this);
        unit->Init(fight);
        items.emplace_back(unit);
    }
}

void PlanetMgr::ClearItem(SandboxItem& item) {
    // Also sweeps out handles whose unit is gone, in the same pass.
    std::erase_if(
        items, [&item](const engine::Ref<SandboxItem>& ref) { return ref.Get() == &item || !ref; });
}

void PlanetMgr::SetFighting(bool on) {
    for (const engine::Ref<SandboxItem>& ref : items) {
        if (SandboxItem* unit = ref.Get()) unit->fighting = on;
    }
}

void PlanetMgr::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->CompareTag("Player")) return;
    // Dead handles must go first, or a list holding nothing else would count as occupied and no
    // new bots would be made.
    std::erase_if(items, [](const engine::Ref<SandboxItem>& ref) { return !ref; });
    if (items.empty()) {
        CreateBots(true);
    } else {
        SetFighting(true);
    }
}

void PlanetMgr::OnTriggerExit(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    // A leaving ship also stops the fight, though only the player's entry starts it.
    if (other == nullptr || !(other->CompareTag("Player") || other->CompareTag("Ship"))) return;
    SetFighting(false);
}

}  // namespace Classic
