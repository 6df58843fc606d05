#pragma once
// NewSandboxMgr: the match's placement and battle bookkeeper, as far as the player's items need
// it: the safe distance of the selected entry's kind, the fight start on every attack, the
// refusal of a place shot with nothing selected, and the two portals (placed, moved in turn,
// given back). One per match scene; the held items reach it through the static calls, which do
// nothing without one.
//
// Notices: SANDBOX_FIGHTSTATE (bool), GAME_MESSAGE ("请先选择放置对象", "再放置一个传送门开始
// 传送"). Listens to SANDBOX_PLACEITEM (glm::vec3) from its start on.

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "city/NewSandboxItem.h"
#include "engine/core/Component.h"

namespace Tarnok {

class PortalItem;

class NewSandboxMgr final : public engine::ComponentOf<NewSandboxMgr> {
public:
    static NewSandboxMgr* Instance() { return instance.Get(); }

    /// The kind of the selected entry (what a place shot makes); none selected yet.
    std::optional<SandboxType> selectedType;
    std::vector<engine::Ref<NewSandboxItem>> paperItems;
    std::vector<engine::Ref<NewSandboxItem>> EnemyItems;
    std::vector<engine::Ref<NewSandboxItem>> AllieItems;
    /// Templates of portal 0 and portal 1 (objects with a PortalItem).
    std::array<engine::ObjectRef, 2> portalPrefabs;
    std::vector<engine::Ref<PortalItem>> portalItems;
    bool fighting = false;

    static bool Fighting();
    /// Minimum horizontal distance from the player to a place point, by the selected kind:
    /// paper 4, enemy 4, allies 5, vehicle 8, building 6; 3 with no selection (or weapon).
    static float Get_SafeDistance();
    /// Starts a battle when none runs and a paper figure or enemy exists.
    static void StartFight();
    void FightState();
    void AddItem(NewSandboxItem& item);
    void RemoveItem(NewSandboxItem& item);
    /// The place shot's point: refused with "请先选择放置对象" while nothing is selected.
    void PlaceItem(const glm::vec3& pos);

    /// The position node of the portal at list position 1 - index, if there is one.
    engine::GameObject* GetPortalItem(int index) const;
    void PlacePortal(glm::vec3 pos, int index);
    void RemovePortal(PortalItem& item);

    void OnCreated() override { instance = this; }
    void OnStart() override;
    void OnDestroyed() override;

private:
    std::vector<engine::Ref<NewSandboxItem>>* ListOf(SandboxType type);
    static inline engine::Ref<NewSandboxMgr> instance;
    bool listening_ = false;
};

}  // namespace Tarnok
