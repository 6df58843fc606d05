/*
 * Fills a zone from the pool at start and switches its monsters' fighting flag on and off. The
 * player's trigger enter and exit both go through SetFighting, which stores playerInside and
 * copies it to each listed monster; OnFrame is a second way to notice that the player has left.
 * Handles in the list can go empty, so they are checked before use.
 */
#include "classic/run/RunMonsters.h"

#include <algorithm>
#include <cmath>

#include "classic/Character.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "shell/PoolMgr.h"

namespace Classic {

void RunMonsters::OnStart() {
    monsters.clear();
    // Templates and points pair up by index and the shorter list sets the limit: three items with
    // two points give at most two monsters.
    for (std::size_t k = 0; k < items.size() && k < points.size(); ++k) {
        const engine::GameObject* source = items[k].Get();
        if (source == nullptr) continue;
        engine::GameObject* copy =
            Tarnok::PoolMgr::Instance().Get(*source, points[k], glm::quat(1, 0, 0, 0));
        if (copy == nullptr) continue;
        copy->SetActive(true);
        SandboxItem* monster = copy->Get<SandboxItem>();
        if (monster == nullptr) continue;
        if (engine::NavAgent* agent = copy->Get<engine::NavAgent>()) agent->Warp(points[k]);
        monster->runMonsters = engine::Ref<UnitGroup>(this);
        monster->Init(playerInside);
        monsters.emplace_back(monster);
    }
}

void RunMonsters::OnFrame() {
    if (!playerInside) return;
    const engine::BoxCollider* box = Get<engine::BoxCollider>();
    const Character* player = Character::Instance();
    if (box == nullptr || player == nullptr) return;
    const glm::vec3 offset = player->Object().Position() - Object().Position();
    // Half the box plus a margin of 1 on each axis, so a player right at the border is not taken
    // for gone: a size of 10 allows an offset of 6.
    const glm::vec3 half = box->Size() * 0.5f + glm::vec3(1.0f);
    if (std::abs(offset.x) > half.x || std::abs(offset.y) > half.y || std::abs(offset.z) > half.z)
        SetFighting(false);
}

void RunMonsters::SetFighting(bool on) {
    playerInside = on;
    for (const auto& ref : monsters) {
        if (SandboxItem* monster = ref.Get()) monster->fighting = on;
    }
}

void RunMonsters::ClearMoster(SandboxItem& monster) {
    monsters.erase(std::remove_if(monsters.begin(), monsters.end(),
                                  [&](const engine::Ref<SandboxItem>& ref) {
                                      // Empty handles are swept out along with the monster;
                                      // RunReport adds up the list's size as its monster count.
                                      return !ref || ref.Get() == &monster;
                                  }),
                   monsters.end());
}

void RunMonsters::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other != nullptr && other->CompareTag("Player")) SetFighting(true);
}

void RunMonsters::OnTriggerExit(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other != nullptr && other->CompareTag("Player")) SetFighting(false);
}

}  // namespace Classic
