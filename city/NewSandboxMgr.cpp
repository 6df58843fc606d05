#include "city/NewSandboxMgr.h"

#include <algorithm>

#include "city/PortalItem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

bool NewSandboxMgr::Fighting() {
    const NewSandboxMgr* m = Instance();
    return m != nullptr && m->fighting;
}

float NewSandboxMgr::Get_SafeDistance() {
    const NewSandboxMgr* m = Instance();
    if (m == nullptr || !m->selectedType) return 3.0f;
    switch (*m->selectedType) {
        case SandboxType::Paper:
        case SandboxType::Enemy:
            return 4.0f;
        case SandboxType::Allies:
            return 5.0f;
        case SandboxType::Vehicle:
            return 8.0f;
        case SandboxType::Building:
            return 6.0f;
        case SandboxType::Weapon:
            return 3.0f;
    }
    return 3.0f;
}

void NewSandboxMgr::StartFight() {
    if (NewSandboxMgr* m = Instance()) m->FightState();
}

void NewSandboxMgr::FightState() {
    const auto alive = [](const std::vector<engine::Ref<NewSandboxItem>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const auto& r) { return r.Get() != nullptr; });
    };
    if (fighting || !(alive(EnemyItems) || alive(paperItems))) return;
    fighting = true;
    GameMsg::Send(Msg::SANDBOX_FIGHTSTATE, true);
}

std::vector<engine::Ref<NewSandboxItem>>* NewSandboxMgr::ListOf(SandboxType type) {
    switch (type) {
        case SandboxType::Paper:
            return &paperItems;
        case SandboxType::Enemy:
            return &EnemyItems;
        case SandboxType::Allies:
            return &AllieItems;
        default:
            return nullptr;
    }
}

void NewSandboxMgr::AddItem(NewSandboxItem& item) {
    auto* list = ListOf(item.type);
    if (list == nullptr) return;
    if (std::find(list->begin(), list->end(), engine::Ref<NewSandboxItem>(&item)) == list->end())
        list->push_back(&item);
}

void NewSandboxMgr::RemoveItem(NewSandboxItem& item) {
    if (auto* list = ListOf(item.type)) std::erase(*list, engine::Ref<NewSandboxItem>(&item));
    const auto empty = [](std::vector<engine::Ref<NewSandboxItem>>& list) {
        std::erase_if(list, [](const auto& r) { return r.Get() == nullptr; });
        return list.empty();
    };
    if (empty(paperItems) && empty(EnemyItems)) {
        fighting = false;
        GameMsg::Send(Msg::SANDBOX_FIGHTSTATE, false);
    }
}

void NewSandboxMgr::OnStart() {
    GameMsg::Register(Msg::SANDBOX_PLACEITEM, this, &NewSandboxMgr::PlaceItem);
    listening_ = true;
}

void NewSandboxMgr::OnDestroyed() {
    if (listening_) GameMsg::Remove(Msg::SANDBOX_PLACEITEM, this, &NewSandboxMgr::PlaceItem);
    listening_ = false;
    if (instance == this) instance = nullptr;
}

void NewSandboxMgr::PlaceItem(const glm::vec3& pos) {
    if (!selectedType) {
        GameMsg::Send(Msg::GAME_MESSAGE, "请先选择放置对象");
        return;
    }
    // Making the selected unit belongs to the selection entries, which the units bring.
    SoundMgr::Instance().PlayOneShot(Sounds::PlaceItem);
    (void)pos;
}

engine::GameObject* NewSandboxMgr::GetPortalItem(int index) const {
    const int other = 1 - index;
    if (other < 0 || other >= static_cast<int>(portalItems.size())) return nullptr;
    const PortalItem* portal = portalItems[static_cast<std::size_t>(other)].Get();
    return portal != nullptr ? &portal->Object() : nullptr;
}

void NewSandboxMgr::PlacePortal(glm::vec3 pos, int index) {
    if (index < 0 || index > 1) return;
    std::erase_if(portalItems, [](const auto& r) { return r.Get() == nullptr; });
    if (index < static_cast<int>(portalItems.size())) {
        portalItems[static_cast<std::size_t>(index)]->Object().SetPosition(pos);
        return;
    }
    const engine::GameObject* prefab = portalPrefabs[static_cast<std::size_t>(index)].Get();
    if (prefab == nullptr) {
        engine::Log::Warning("NewSandboxMgr.PlacePortal: no portal template");
        return;
    }
    engine::GameObject* copy = PoolMgr::Instance().Get(*prefab, pos);
    PortalItem* portal = copy != nullptr ? copy->Get<PortalItem>() : nullptr;
    if (portal == nullptr) return;
    portalItems.push_back(portal);
    portal->Init();
    if (portalItems.size() < portalPrefabs.size())
        GameMsg::Send(Msg::GAME_MESSAGE, "再放置一个传送门开始传送");
}

void NewSandboxMgr::RemovePortal(PortalItem& item) {
    std::erase(portalItems, engine::Ref<PortalItem>(&item));
}

}  // namespace Tarnok
