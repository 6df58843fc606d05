/*
 * Picks missions from the table without repeats, tracks which are completed and mirrors them on
 * the tablet. Position in missionItems ties it together: entry i belongs to row i and check mark
 * i. SetMissions and RefreshMissions both fill missionItems through Draw, then call WriteRows and
 * UpdateMissionState, which read the finished list. The table in `missions` has to be filled
 * before either runs, or nothing can be drawn.
 */
#include "lab/MissionMgr.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "lab/MonsterMgr.h"

namespace Vesko {

namespace {
engine::Random& RandomOf(engine::Engine& e) {
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}
}  // namespace

// Collects the untaken table indexes and draws from that shrinking list, so no index comes up
// twice. With 7 entries, taken {2, 5} and wanted 3, it draws from {0, 1, 3, 4, 6}. Picks are
// appended to both `taken` and `out`, so entries already in `out` stay in front.
void MissionMgr::Draw(std::vector<int>& taken, int wanted, std::vector<MissionItem>& out) {
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(missions.size()); ++i)
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) free.push_back(i);
    if (static_cast<int>(free.size()) < wanted) {
        engine::Log::Warning("MissionMgr: the mission table has " + std::to_string(free.size()) +
                             " entries left to draw for " + std::to_string(wanted) + " missions; " +
                             std::to_string(wanted - static_cast<int>(free.size())) +
                             " stay empty");
    }
    engine::Random& random = RandomOf(OwnerEngine());
    // Drawing among the entries not yet taken gives every distinct draw the same chance as
    // drawing over the table until a new index comes up, and always ends.
    for (int n = 0; n < wanted && !free.empty(); ++n) {
        const int pick = random.Range(0, static_cast<int>(free.size()));
        const int index = free[static_cast<std::size_t>(std::clamp(pick, 0, int(free.size()) - 1))];
        free.erase(free.begin() + std::clamp(pick, 0, int(free.size()) - 1));
        taken.push_back(index);
        const MissionInfo& info = missions[static_cast<std::size_t>(index)];
        out.push_back(MissionItem{info.name, index, false, info});
    }
}

void MissionMgr::SetMissions() {
    missionItems.clear();
    completedAll = false;
    std::vector<int> taken;
    Draw(taken, kMissions, missionItems);
    WriteRows();
    UpdateMissionState();
}

void MissionMgr::RefreshMissions() {
    std::vector<MissionItem> kept;
    std::vector<int> taken;
    for (const MissionItem& item : missionItems) {
        // Open missions are dropped without going into `taken`, so the draw below may bring one
        // back. Completed ones close up: those at places 1 and 3 move to 0 and 1, and up to 3 new
        // ones follow.
        if (!item.completed) continue;
        kept.push_back(item);
        taken.push_back(item.index);
    }
    Draw(taken, kMissions - static_cast<int>(kept.size()), kept);
    missionItems = std::move(kept);
    WriteRows();
    UpdateMissionState();
}

bool MissionMgr::CheckMissions(const std::string& name) {
    bool done = false;
    for (MissionItem& item : missionItems) {
        // Completed entries are passed over, so fusing the same monster again gives false unless
        // another open mission has that name.
        if (!item.completed && item.name == name) {
            item.completed = true;
            done = true;
            break;
        }
    }
    UpdateMissionState();
    return done;
}

void MissionMgr::UpdateMissionState() {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        if (engine::Toggle* mark = toggles[i].Get())
            mark->SetIsOnWithoutNotify(i < missionItems.size() && missionItems[i].completed);
    }
    // all_of is true for an empty range, so the emptiness test keeps an unset list from counting
    // as finished.
    completedAll = !missionItems.empty() &&
                   std::all_of(missionItems.begin(), missionItems.end(),
                               [](const MissionItem& item) { return item.completed; });
}

int MissionMgr::CompletedCount() const {
    return static_cast<int>(std::count_if(missionItems.begin(), missionItems.end(),
                                          [](const MissionItem& item) { return item.completed; }));
}

void MissionMgr::WriteRows() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Text* row = items[i].Get();
        if (row == nullptr) continue;
        // Rows past the last mission are blanked, so a short draw leaves no old text behind.
        row->text = i < missionItems.size() ? std::to_string(i + 1) + ". 融合出一个" +
                                                  missionItems[i].info.desc + "的怪物"
                                            : std::string();
    }
}

std::string MissionMgr::GetMissionTips() const {
    const MonsterMgr* monsters = MonsterMgr::Instance();
    for (std::size_t i = 0; i < missionItems.size(); ++i) {
        const MissionItem& item = missionItems[i];
        if (item.completed) continue;
        auto part = [monsters](int id) {
            if (monsters == nullptr) return std::string();
            return monsters->Get_MonsterName(id) + "(" +
                   std::string(DnaName(monsters->Get_MonsterDNA(id))) + "DNA)";
        };
        // i counts completed missions too, so the number matches the tablet row: with the first
        // two done, the tip names mission 3.
        return "任务" + std::to_string(i + 1) + "提示：\n" + part(item.info.id_1) + " + " +
               part(item.info.id_2);
    }
    return "任务";
}

}  // namespace Vesko
