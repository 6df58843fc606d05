/*
 * Keeps track of the units in the match and places new ones. Update_Selected remembers the chosen
 * entry, and PlaceItem, called by the SANDBOX_PLACEITEM notice, takes a copy of its template from
 * the pool, lists it by type and initialises it. The lists of papers, enemies and allies feed
 * FindTarget and Count and decide when a fight may start or must end. They hold references that
 * can go null, so readers test each entry. Unlocks are kept in selectedData and written back
 * through NewDataMgr, and portals have a separate list of their own.
 */
#include "city/NewSandboxMgr.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/NewGuideMgr.h"
#include "city/Player.h"
#include "city/PortalItem.h"
#include "city/SandboxSelect.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"
#include "shell/PoolMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

bool NewSandboxMgr::Fighting() {
    const NewSandboxMgr* m = Instance();
    return m != nullptr && m->fighting;
}

std::optional<SandboxType> NewSandboxMgr::SelectedType() const {
    const SandboxSelect* s = selectedItem.Get();
    if (s == nullptr) return std::nullopt;
    return s->type;
}

float NewSandboxMgr::Get_SafeDistance() {
    const NewSandboxMgr* m = Instance();
    // No manager and no selection are treated alike: both give the 3.0 default.
    const std::optional<SandboxType> selected = m != nullptr ? m->SelectedType() : std::nullopt;
    if (!selected) return 3.0f;
    switch (*selected) {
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
    // Allies alone cannot start a fight; it takes at least one live enemy or paper. A call during
    // a fight does nothing, so the notice is not sent twice.
    if (fighting || !(alive(EnemyItems) || alive(paperItems))) return;
    // Set before the notice, so a listener that asks Fighting() already gets true.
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
            // Vehicles, buildings and weapons are not listed, so adding one is a no-op and
            // FindTarget never picks one.
            return nullptr;
    }
}

void NewSandboxMgr::AddItem(NewSandboxItem& item) {
    auto* list = ListOf(item.type);
    if (list == nullptr) return;
    // Placing the same pooled unit again must not list it twice, or Count would be too high.
    if (std::find(list->begin(), list->end(), engine::Ref<NewSandboxItem>(&item)) == list->end())
        list->push_back(&item);
}

void NewSandboxMgr::RemoveItem(NewSandboxItem& item) {
    // Uses the unit's current type, so the type must not change between AddItem and RemoveItem.
    if (auto* list = ListOf(item.type)) std::erase(*list, engine::Ref<NewSandboxItem>(&item));
    const auto empty = [](std::vector<engine::Ref<NewSandboxItem>>& list) {
        std::erase_if(list, [](const auto& r) { return r.Get() == nullptr; });
        return list.empty();
    };
    // Dead references are purged before the test, so they cannot keep a fight going. If papers
    // remain, the enemy list is not purged this time, which the null tests elsewhere allow for.
    // The notice goes out after any removal that finds both lists empty, so listeners must accept
    // a repeated false.
    if (empty(paperItems) && empty(EnemyItems)) {
        fighting = false;
        GameMsg::Send(Msg::SANDBOX_FIGHTSTATE, false);
    }
}

void NewSandboxMgr::OnStart() {
    selectedData = NewDataMgr::Instance().GetSelectedData();
    GameMsg::Register(Msg::SANDBOX_PLACEITEM, this, &NewSandboxMgr::PlaceItem);
    // Lets OnDestroyed remove the listener only if OnStart has run.
    listening_ = true;
    for (const auto& entry : selectItems)
        if (SandboxSelect* e = entry.Get()) e->Update_SelectState(nullptr);
}

void NewSandboxMgr::Update_Selected(SandboxSelect* selected) {
    // Null clears the highlight on the entries below but keeps selectedItem, so placing still
    // works with the earlier choice.
    if (selected != nullptr) {
        // A weapon goes straight to the player and does not replace selectedItem, so the next
        // placement still uses the last unit chosen.
        if (selected->type == SandboxType::Weapon) {
            if (Player* player = Player::Instance()) player->SetWeapon(selected->weapon);
        } else {
            selectedItem = selected;
        }
    }
    // The weapon entry is passed on as the highlighted one although the selection stays: its
    // frame shows until the next choice.
    for (const auto& entry : selectItems)
        if (SandboxSelect* e = entry.Get()) e->Update_SelectState(selected);
}

// Returns the health of the nearest opponent that has a HealthItem and is on the navigation mesh.
// Papers and enemies look among the allies and fall back on the player; allies look among papers
// and enemies and get null if none qualifies. The player's distance is not compared: an ally 900
// away is chosen over a player 5 away.
HealthItem* NewSandboxMgr::FindTarget(const NewSandboxItem& item) const {
    HealthItem* fallback = nullptr;
    const std::vector<engine::Ref<NewSandboxItem>>* lists[2] = {nullptr, nullptr};
    switch (item.type) {
        case SandboxType::Paper:
        case SandboxType::Enemy:
            if (const Player* player = Player::Instance()) fallback = player->healthItem.Get();
            lists[0] = &AllieItems;
            break;
        case SandboxType::Allies:
            lists[0] = &paperItems;
            lists[1] = &EnemyItems;
            break;
        default:
            return nullptr;
    }
    const glm::vec3 from = item.Object().Position();
    // Also the search limit: a candidate at 1000 or farther is not chosen.
    float best = 1000.0f;
    HealthItem* winner = nullptr;
    for (const auto* list : lists) {
        if (list == nullptr) continue;
        for (const auto& ref : *list) {
            const NewSandboxItem* candidate = ref.Get();
            if (candidate == nullptr || candidate == &item ||
                candidate->healthItem.Get() == nullptr)
                continue;
            const float d = glm::distance(from, candidate->Object().Position());
            // Strictly nearer: on a tie the earlier candidate stays.
            if (d < best && candidate->OnNavMesh()) {
                best = d;
                winner = candidate->healthItem.Get();
            }
        }
    }
    return winner != nullptr ? winner : fallback;
}

int NewSandboxMgr::Count(SandboxType type) const {
    const std::vector<engine::Ref<NewSandboxItem>>* list = nullptr;
    switch (type) {
        case SandboxType::Paper:
            list = &paperItems;
            break;
        case SandboxType::Enemy:
            list = &EnemyItems;
            break;
        case SandboxType::Allies:
            list = &AllieItems;
            break;
        default:
            return 0;
    }
    // Null entries can stay in a list until RemoveItem purges it, so the list's size would count
    // too many.
    return static_cast<int>(std::count_if(list->begin(), list->end(),
                                          [](const auto& r) { return r.Get() != nullptr; }));
}

void NewSandboxMgr::Unlock_Selected(SandboxSelect& selected) {
    // Entries are matched by name, so two entries with the same name share one unlock state.
    auto found = std::find_if(selectedData.data.begin(), selectedData.data.end(),
                              [&](const SandboxSelected& s) { return s.name == selected.name; });
    if (found != selectedData.data.end()) {
        found->unlocked = true;
    } else {
        SandboxSelected added;
        added.name = selected.name;
        added.unlocked = true;
        selectedData.data.push_back(added);
    }
    // Comes after the change to selectedData, so an entry that asks Get_UnlockState during the
    // refresh already gets true.
    Update_Selected(&selected);
    NewDataMgr::Instance().SetSelectedData(selectedData);
}

bool NewSandboxMgr::Get_UnlockState(const SandboxSelect& selected) const {
    for (const SandboxSelected& s : selectedData.data)
        if (s.name == selected.name) return s.unlocked;
    // An entry with no record counts as locked.
    return false;
}

void NewSandboxMgr::OnDestroyed() {
    if (listening_) GameMsg::Remove(Msg::SANDBOX_PLACEITEM, this, &NewSandboxMgr::PlaceItem);
    listening_ = false;
    // A newer manager may already be the instance and must stay so.
    if (instance == this) instance = nullptr;
}

void NewSandboxMgr::PlaceItem(const glm::vec3& pos) {
    // Cleared first, so after a refused placement lastPlaced is null and not the unit from the
    // time before.
    lastPlaced = nullptr;
    const SandboxSelect* selected = selectedItem.Get();
    if (selected == nullptr) {
        GameMsg::Send(Msg::GAME_MESSAGE, "请先选择放置对象");
        return;
    }
    // Beyond this the physics and the navigation lose their precision; nothing plays there.
    constexpr float kFar = 100000.0f;
    // The finite tests are needed beside the length test: a NaN length compares false with kFar
    // and would get through.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z) ||
        glm::length(pos) > kFar) {
        engine::Log::Warning(
            "NewSandboxMgr.PlaceItem: the place point is not a finite point "
            "within 100 km");
        return;
    }
    const engine::GameObject* prefab = selected->prefab.Get();
    if (prefab == nullptr) {
        engine::Log::Warning("NewSandboxMgr.PlaceItem: entry '" + selected->name +
                             "' has no template");
        return;
    }
    SoundMgr::Instance().PlayOneShot(Sounds::PlaceItem);
    const glm::quat turn = glm::inverse(Player::Rotation());
    engine::GameObject* copy = PoolMgr::Instance().Get(*prefab, pos, turn);
    // The unit component may sit on a child of the template's root, as with placed buildings.
    NewSandboxItem* unit = copy != nullptr ? copy->GetInChildren<NewSandboxItem>() : nullptr;
    if (unit != nullptr) {
        switch (selected->type) {
            case SandboxType::Paper:
            case SandboxType::Enemy:
            case SandboxType::Allies:
                // Listed before Init, so a subclass that looks through the manager's lists while
                // initialising finds itself there.
                AddItem(*unit);
                // A unit placed in mid-fight missed the SANDBOX_FIGHTSTATE notice, so it learns of
                // the fight from this argument.
                unit->Init(fighting);
                break;
            case SandboxType::Vehicle:
            case SandboxType::Building:
                unit->Init(fighting);
                break;
            case SandboxType::Weapon:
                break;
        }
        lastPlaced = unit;
    }
    // The early returns above skip this, so a refused placement does not move the tutorial on.
    NewGuideMgr::Advance();
}

engine::GameObject* NewSandboxMgr::GetPortalItem(int index) const {
    // Maps 0 to 1 and 1 to 0. Any other index falls outside the list, which holds two portals at
    // most, and gives null: 5 becomes −4 and −1 becomes 2.
    const int other = 1 - index;
    if (other < 0 || other >= static_cast<int>(portalItems.size())) return nullptr;
    const PortalItem* portal = portalItems[static_cast<std::size_t>(other)].Get();
    return portal != nullptr ? &portal->Object() : nullptr;
}

void NewSandboxMgr::PlacePortal(glm::vec3 pos, int index) {
    if (index < 0 || index > 1) return;
    // The branch below dereferences its entry without a null test, so dead references must go
    // first.
    std::erase_if(portalItems, [](const auto& r) { return r.Get() == nullptr; });
    // A portal that is already there is moved, not created again, which keeps the list at two.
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
    // With two templates the hint appears after the first portal (1 < 2) and not after the second.
    if (portalItems.size() < portalPrefabs.size())
        GameMsg::Send(Msg::GAME_MESSAGE, "再放置一个传送门开始传送");
}

void NewSandboxMgr::RemovePortal(PortalItem& item) {
    // Drops the entry from the list only; the portal object itself is left to the caller.
    std::erase(portalItems, engine::Ref<PortalItem>(&item));
}

}  // namespace Tarnok
