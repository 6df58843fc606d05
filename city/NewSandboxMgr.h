#pragma once
// NewSandboxMgr: the match's placement and battle bookkeeper (one per match scene). It holds the
// selection entries of the box view and the selected one, makes the selected unit where the
// gravity tool's place shot lands (SANDBOX_PLACEITEM), keeps the lists of the living placed
// papers, enemies and allies, starts a battle on the player's first attack while an enemy or
// paper exists and ends it when the last of them is recycled, picks each fighter's target, owns
// the two portals, and keeps the stored unlock record ("SelectedData"). The held items reach it
// through the static calls, which do nothing without one.
//
// Notices: SANDBOX_FIGHTSTATE (bool), GAME_MESSAGE ("请先选择放置对象", "再放置一个传送门开始
// 传送"). Listens to SANDBOX_PLACEITEM (glm::vec3) from its start on.

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "city/NewSandboxItem.h"
#include "engine/core/Component.h"
#include "shell/SandboxSelectedData.h"

namespace Tarnok {

class HealthItem;
class PortalItem;
class SandboxSelect;

class NewSandboxMgr final : public engine::ComponentOf<NewSandboxMgr> {
public:
    static NewSandboxMgr* Instance() { return instance.Get(); }

    /// The stored unlock record, read at start.
    SandboxSelectedData selectedData;
    /// Every entry of the box view.
    std::vector<engine::Ref<SandboxSelect>> selectItems;
    engine::Ref<SandboxSelect> selectedItem;
    std::vector<engine::Ref<NewSandboxItem>> paperItems;
    std::vector<engine::Ref<NewSandboxItem>> EnemyItems;
    std::vector<engine::Ref<NewSandboxItem>> AllieItems;
    /// Templates of portal 0 and portal 1 (objects with a PortalItem).
    std::array<engine::ObjectRef, 2> portalPrefabs;
    std::vector<engine::Ref<PortalItem>> portalItems;
    bool fighting = false;
    /// The unit the last place shot made (null when it made none).
    engine::Ref<NewSandboxItem> lastPlaced;

    static bool Fighting();
    /// The selected entry's kind; nothing while none is selected.
    std::optional<SandboxType> SelectedType() const;
    /// Minimum horizontal distance from the player to a place point, by the selected kind:
    /// paper 4, enemy 4, allies 5, vehicle 8, building 6; 3 with no selection (or weapon).
    static float Get_SafeDistance();
    /// Starts a battle when none runs and a paper figure or enemy exists.
    static void StartFight();
    void FightState();
    /// Lists a fighter under its kind (once); other kinds are ignored.
    void AddItem(NewSandboxItem& item);
    /// Drops `item` from its list; with no paper or enemy left the battle ends (the notice goes
    /// out also when none was running).
    void RemoveItem(NewSandboxItem& item);
    /// A Weapon entry hands its weapon to the player and keeps the selection; any other entry
    /// becomes the selection. Then every entry refreshes its button (with `selected` as the
    /// highlighted one, also for a weapon).
    void Update_Selected(SandboxSelect* selected);
    /// The place shot's point: "请先选择放置对象" without a selection; else the selected unit
    /// from the pool at `pos`, turned by the inverse of the player's rotation, listed when it
    /// fights and initialised with the battle flag. A point that is not finite is refused with
    /// a warning.
    void PlaceItem(const glm::vec3& pos);
    /// The nearest candidate's health closer than 1000 and on the navigation mesh (the earlier
    /// on a tie): allies for papers and enemies (default: the player), papers then enemies for
    /// allies (no default). Null for other kinds.
    HealthItem* FindTarget(const NewSandboxItem& item) const;

    int Count(SandboxType type) const;

    /// The position node of the portal at list position 1 - index, if there is one.
    engine::GameObject* GetPortalItem(int index) const;
    void PlacePortal(glm::vec3 pos, int index);
    void RemovePortal(PortalItem& item);

    /// Marks the entry's name unlocked in the record (appending it when missing), selects it
    /// and stores the record. For controls bound in the scene editor.
    void Unlock_Selected(SandboxSelect& selected);
    /// The first record entry with the entry's name is unlocked.
    bool Get_UnlockState(const SandboxSelect& selected) const;

    void OnCreated() override { instance = this; }
    void OnStart() override;
    void OnDestroyed() override;

private:
    std::vector<engine::Ref<NewSandboxItem>>* ListOf(SandboxType type);
    static inline engine::Ref<NewSandboxMgr> instance;
    bool listening_ = false;
};

}  // namespace Tarnok
