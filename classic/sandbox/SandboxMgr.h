#pragma once
// SandboxMgr: the classic sandbox of the free-roam scene "Game": the map set-up (sky, map and
// spawn per map), unit creation at the gravity gun's aim, the unit lists, the fight's start and
// stop, and erase. One per scene, reached through Instance(); the character, its weapons, the
// units and the free-roam screen call it. Screen and guide calls go through SandboxLink.
//
// Contracts:
//  - `map` is DataMgr::GameMapIndex clamped to the maps there are (0..2), with a log when out of
//    range.
//  - Create refuses (with a log) an ItemType without templates and an ItemIndex out of range.
//  - Fight is ignored while fighting; it sets `fighting` only with an enemy, but always sets
//    every movable unit fighting.
//  - ClearItem stops the fight when no enemy is left; at guide tip 12 it ends the guide with the
//    closing toast for 5 s.
//  - Erase recycles every placed object, spends one EraseCount and toasts.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxItem;

class SandboxMgr final : public engine::ComponentOf<SandboxMgr> {
public:
    static constexpr int kGuideLastTip = 12;
    static constexpr const char* kClosingToast = "探索更多的区域，尽情打造属于你的沙盒世界吧";
    static constexpr const char* kEraseToast = "已清除所有单位";

    /// Sky preset names, one per map ("" keeps the scene's sky).
    std::vector<std::string> skyboxes;
    std::vector<engine::ObjectRef> maps;
    std::vector<engine::ObjectRef> spawns;
    std::vector<engine::ObjectRef> papers;
    std::vector<engine::ObjectRef> enemies;
    std::vector<engine::ObjectRef> allies;
    std::vector<engine::ObjectRef> ships;
    std::vector<engine::ObjectRef> construction;
    engine::ObjectRef video;

    std::vector<engine::Ref<SandboxItem>> movableItems;
    std::vector<engine::Ref<SandboxItem>> allieItems;
    std::vector<engine::Ref<SandboxItem>> enemyItems;
    std::vector<engine::ObjectRef> allItems;
    bool fighting = false;
    int map = 0;

    static SandboxMgr* Instance() { return instance.Get(); }

    /// The placed object, or null when nothing was made.
    engine::GameObject* Create(const glm::vec3& createPos);
    void Fight();
    void StopFight();
    /// The target `item` should take (an object), or empty.
    engine::ObjectRef NearestTarget(const SandboxItem& item) const;
    bool HasItem(const SandboxItem& item) const;
    void ClearItem(SandboxItem& item);
    void Erase();

    /// The template list of `type` (null for kinds that have none).
    const std::vector<engine::ObjectRef>* Templates(ITEM_TYPE type) const;
    /// The spawn of the current map (zero without one).
    glm::vec3 SpawnPoint() const;
    /// The sky preset of the current map ("" without one); the scene's builder applies it.
    const std::string& SkyName() const;

    void OnCreated() override;
    void OnStart() override;

private:
    void SetMovableFighting(bool on);
    static inline engine::Ref<SandboxMgr> instance;
};

}  // namespace Classic
