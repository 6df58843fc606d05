/*
 * Holds the free-roam sandbox's placed objects and its fight flag. Create reads the kind and index
 * stored in DataMgr, draws an object from the pool and files it in allItems, and a SandboxItem
 * also in the movable, enemy or ally lists it qualifies for. Fight, StopFight and ClearItem switch
 * the movable units as a group, while NearestTarget searches the enemy and ally lists on a unit's
 * behalf. The references in these lists can go empty, so each reader tests them before use.
 * OnCreated fixes the map index that OnStart then needs to find the character's spawn.
 */
#include "classic/sandbox/SandboxMgr.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/SandboxLink.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/UnitGroup.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

constexpr int kMapCount = 3;
constexpr double kEraseToastTime = 2.0;
constexpr double kClosingToastTime = 5.0;

template <class List>
void EraseRef(List& list, const SandboxItem& item) {
    // Empty references leave together with the item, so the enemyItems.empty() test in ClearItem
    // does not count units that are gone.
    std::erase_if(list, [&item](const auto& ref) { return ref.Get() == &item || !ref; });
}

}  // namespace

void SandboxMgr::OnCreated() {
    instance = this;
    const int index = DataMgr::GameMapIndex;
    // At least kMapCount maps count as valid even when fewer are listed: with an empty `maps`,
    // index 5 becomes 2 and -1 becomes 0, while four listed maps raise the limit to 3.
    const int last = std::max(0, std::max(kMapCount, static_cast<int>(maps.size())) - 1);
    map = std::clamp(index, 0, last);
    if (map != index) {
        engine::Log::Warning("SandboxMgr: map " + std::to_string(index) + " is out of range, map " +
                             std::to_string(map) + " is used");
    }
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // Every listed map is set one way or the other, so maps left active in the scene are
        // switched off; an index past the end of the list leaves them all inactive.
        if (engine::GameObject* each = maps[i].Get()) each->SetActive(static_cast<int>(i) == map);
    }
}

void SandboxMgr::OnStart() {
    movableItems.clear();
    allieItems.clear();
    enemyItems.clear();
    allItems.clear();
    fighting = false;
    DataMgr::SetEraseCount(1);
    DataMgr::paused = false;
    if (engine::GameObject* marker = video.Get()) marker->SetActive(DataMgr::EraseCount() <= 0);
    if (Character* self = Character::Instance()) {
        // Checked here because SpawnPoint answers the origin when there is no spawn; without this
        // test the character would be moved there instead of staying where it is.
        if (map < static_cast<int>(spawns.size()) && spawns[static_cast<std::size_t>(map)]) {
            self->Teleport(SpawnPoint());
        }
    }
}

glm::vec3 SandboxMgr::SpawnPoint() const {
    if (map < 0 || map >= static_cast<int>(spawns.size())) return glm::vec3(0.0f);
    const engine::GameObject* spawn = spawns[static_cast<std::size_t>(map)].Get();
    return spawn != nullptr ? spawn->Position() : glm::vec3(0.0f);
}

const std::string& SandboxMgr::SkyName() const {
    // Static, so the reference returned for a map without a sky entry outlives the call.
    static const std::string kNone;
    if (map < 0 || map >= static_cast<int>(skyboxes.size())) return kNone;
    return skyboxes[static_cast<std::size_t>(map)];
}

const std::vector<engine::ObjectRef>* SandboxMgr::Templates(ITEM_TYPE type) const {
    switch (type) {
        case ITEM_TYPE::PAPER:
            return &papers;
        case ITEM_TYPE::ENEMIES:
            return &enemies;
        case ITEM_TYPE::ALLIES:
            return &allies;
        case ITEM_TYPE::SHIPS:
            return &ships;
        case ITEM_TYPE::CONSTRUCTION:
            return &construction;
        default:
            return nullptr;
    }
}

engine::GameObject* SandboxMgr::Create(const glm::vec3& createPos) {
    const ITEM_TYPE type = DataMgr::ItemType();
    const int index = DataMgr::ItemIndex();
    engine::Log::Info(std::string("创建") + ItemTypeName(type) + "_" + std::to_string(index));
    const std::vector<engine::ObjectRef>* list = Templates(type);
    if (list == nullptr) {
        engine::Log::Warning(std::string("SandboxMgr: kind ") + ItemTypeName(type) +
                             " has no templates; nothing is created");
        return nullptr;
    }
    // The range test must come before the subscript: a negative index cast to size_t would become
    // a huge one. A template reference that has gone empty is refused the same way.
    if (index < 0 || index >= static_cast<int>(list->size()) ||
        (*list)[static_cast<std::size_t>(index)].Get() == nullptr) {
        engine::Log::Warning(std::string("SandboxMgr: no ") + ItemTypeName(type) +
                             " template at index " + std::to_string(index) +
                             "; nothing is created");
        return nullptr;
    }
    // The new object faces the way the character does; without a character it gets the identity
    // rotation.
    const Character* self = Character::Instance();
    const glm::quat rotation =
        self != nullptr ? self->Object().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* placed = Tarnok::PoolMgr::Instance().Get(
        *(*list)[static_cast<std::size_t>(index)].Get(), createPos, rotation);
    if (placed == nullptr) return nullptr;
    allItems.emplace_back(placed);
    if (SandboxItem* unit = placed->Get<SandboxItem>()) {
        // The current flag is passed on, so a unit placed during a fight is set up for it. One
        // unit can enter two lists: a movable PAPER unit goes into both movableItems and
        // enemyItems.
        unit->Init(fighting);
        if (unit->movable) movableItems.emplace_back(unit);
        if (unit->Hostile()) enemyItems.emplace_back(unit);
        if (unit->Friendly()) allieItems.emplace_back(unit);
    } else if (SandboxLink* link = SandboxLink::Current()) {
        link->InitVehicle(*placed);
    }
    return placed;
}

void SandboxMgr::SetMovableFighting(bool on) {
    for (const engine::Ref<SandboxItem>& ref : movableItems) {
        if (SandboxItem* unit = ref.Get()) {
            if (!on) unit->RemoveTarget();
            unit->fighting = on;
        }
    }
}

void SandboxMgr::Fight() {
    if (fighting) return;
    // With no enemy the flag stays false, so a later call passes the test above and can still
    // start the fight.
    fighting = !enemyItems.empty();
    // Allies alone start no fight, yet they stand ready for the first enemy placed.
    SetMovableFighting(true);
}

void SandboxMgr::StopFight() {
    if (!fighting) return;
    fighting = false;
    SetMovableFighting(false);
}

// An ally searches the enemies. A hostile unit searches the allies and falls back to the character
// when none qualifies, or whenever it belongs to a planet. Other kinds get an empty reference.
engine::ObjectRef SandboxMgr::NearestTarget(const SandboxItem& item) const {
    const auto nearest = [&item](const std::vector<engine::Ref<SandboxItem>>& list) {
        engine::ObjectRef best;
        float bestDistance = std::numeric_limits<float>::infinity();
        const glm::vec3 from = item.Object().Position();
        for (const engine::Ref<SandboxItem>& ref : list) {
            const SandboxItem* other = ref.Get();
            // Inited is tested as well as Dead because Erase clears it on units it sends to the
            // pool.
            if (other == nullptr || other == &item || other->Dead || !other->Inited) continue;
            const float distance = glm::distance(from, other->Object().Position());
            if (distance < bestDistance) {  // the earlier one wins a tie
                bestDistance = distance;
                best = engine::ObjectRef(&other->Object());
            }
        }
        return best;
    };
    if (item.Friendly()) return nearest(enemyItems);
    if (item.Hostile()) {
        engine::ObjectRef ally = nearest(allieItems);
        if (item.planetMgr || !ally) {
            const Character* self = Character::Instance();
            return self != nullptr ? engine::ObjectRef(&self->Object()) : engine::ObjectRef();
        }
        return ally;
    }
    return {};
}

bool SandboxMgr::HasItem(const SandboxItem& item) const {
    return std::any_of(allItems.begin(), allItems.end(), [&item](const engine::ObjectRef& ref) {
        return ref.Get() == &item.Object();
    });
}

// The item leaves all lists before the enemies are counted, so removing the last enemy ends the
// fight in the same call. With no enemy listed, clearing an ally or a building also stands the
// movable units down.
void SandboxMgr::ClearItem(SandboxItem& item) {
    std::erase_if(allItems, [&item](const engine::ObjectRef& ref) {
        return ref.Get() == &item.Object() || !ref;
    });
    EraseRef(movableItems, item);
    EraseRef(enemyItems, item);
    EraseRef(allieItems, item);
    if (enemyItems.empty()) {
        fighting = false;
        SetMovableFighting(false);
    }
    SandboxLink* link = SandboxLink::Current();
    if (link != nullptr && link->GuideTip() == kGuideLastTip) {
        // The tip moves off kGuideLastTip so that clearing further items does not repeat the
        // closing toast.
        link->SetGuideTip(-1);
        if (MessageMgr* messages = MessageMgr::Instance()) {
            messages->Show(kClosingToast, kClosingToastTime);
        }
    }
}

void SandboxMgr::Erase() {
    fighting = false;
    // The unit lists are emptied before any object is pooled; allItems must last until the loop
    // below has walked it.
    movableItems.clear();
    allieItems.clear();
    enemyItems.clear();
    DataMgr::SetEraseCount(DataMgr::EraseCount() - 1);
    for (const engine::ObjectRef& ref : allItems) {
        engine::GameObject* placed = ref.Get();
        if (placed == nullptr || !placed->ActiveSelf()) continue;
        if (SandboxItem* unit = placed->Get<SandboxItem>()) {
            unit->RemoveTarget();
            unit->Inited = false;
        }
        Tarnok::PoolMgr::Instance().Push(*placed);
    }
    allItems.clear();
    if (SandboxLink* link = SandboxLink::Current()) link->ClearVehicleEvents();
    if (engine::GameObject* marker = video.Get()) marker->SetActive(DataMgr::EraseCount() <= 0);
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(kEraseToast, kEraseToastTime);
}

}  // namespace Classic
