#pragma once
// MissionMgr: the five current missions, drawn from the mission table, with their rows and check
// marks on the tablet. SuitMgr checks every fused monster's name against them; GameMgr sets them
// at the start of a game; the rewarded offers refresh them and ask for a tip.
//
// Draws are bounded by the table: a table of fewer than five entries gives that many missions
// (the shortfall is logged), never an endless draw.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lab/SceneInstance.h"

namespace Vesko {

struct MissionInfo {
    /// The fused monster's name that completes it (Combin_Info::name).
    std::string name;
    /// The base monsters whose kinds make it.
    int id_1 = 0;
    int id_2 = 0;
    std::string desc;
};

struct MissionItem {
    std::string name;
    /// Place in the mission table.
    int index = 0;
    bool completed = false;
    MissionInfo info;
};

class MissionMgr final : public engine::ComponentOf<MissionMgr>, public SceneInstance<MissionMgr> {
public:
    static constexpr int kMissions = 5;

    std::vector<MissionInfo> missions;
    std::vector<MissionItem> missionItems;
    bool completedAll = false;
    /// The tablet's rows and check marks.
    std::array<engine::Ref<engine::Text>, kMissions> items;
    std::array<engine::Ref<engine::Toggle>, kMissions> toggles;

    /// Five distinct missions at random, none completed.
    void SetMissions();
    /// Keeps the completed ones in order and draws the rest anew, distinct from all kept.
    void RefreshMissions();
    /// The first open mission named `name` becomes completed; true when one did.
    bool CheckMissions(const std::string& name);
    /// Check marks from `completed`; completedAll when every mission is done.
    void UpdateMissionState();
    /// "任务k提示：\n" + the first open mission's pair; "任务" when all are done.
    std::string GetMissionTips() const;
    int CompletedCount() const;

    void OnCreated() override { Claim(*this); }

private:
    /// Draws up to `wanted` table indexes not in `taken` (bounded by the table) into `out`.
    void Draw(std::vector<int>& taken, int wanted, std::vector<MissionItem>& out);
    void WriteRows();
};

}  // namespace Vesko
