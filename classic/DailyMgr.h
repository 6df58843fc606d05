#pragma once
// DailyMgr: the hub's seven-day login rewards. One claim per calendar day (days compared by the
// short date text of the engine's DateProvider, the device clock without one); the first cycle
// hands out weapons 4, 8 and 12, later cycles only revive coins. The hub's "GetDaily" button
// claims; the hub asks Received() on its first start to open the panel by itself.
//
// Stored: "DailyDays" (claims this cycle, read clamped to 0..7), "DailyDay" (the date text of
// the last claim), "DailyMore" (1 once the first cycle is over). The store is flushed whenever
// the panel is disabled. The rewards are the rows of content/tables/classic/daily_rewards.json.

#include <string>
#include <vector>

#include "classic/ClassicTables.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace Classic {

class DailyItem;
class MainMgr;

class DailyMgr final : public engine::ComponentOf<DailyMgr> {
public:
    static constexpr double kHideSeconds = 0.5;

    engine::Ref<MainMgr> mainMgr;
    std::vector<engine::Ref<DailyItem>> items;
    /// Icons of the three weapon rewards (content paths).
    std::vector<std::string> weapons;
    engine::ObjectRef dotHint;
    engine::Ref<engine::Button> getButton;
    std::vector<DailyRewardRow> rewards;

    int days = 0;
    bool moreDays = false;
    std::string day;
    std::string date;

    static DailyMgr* Instance() { return instance.Get(); }
    /// Today's reward was claimed. Without a panel, answered from the store.
    static bool Received();
    /// Today's short date text on `engine`.
    static std::string Today(engine::Engine& engine);

    void GetDailyReward();
    void HideDailyView();
    void DailyUpdateTest();
    void DailyNextTest(const std::string& dateStr);

    void OnCreated() override;
    void OnDisabled() override;

private:
    void Load();
    void Layout();
    void ShowState();
    const DailyRewardRow* Reward(int card) const;

    static inline engine::Ref<DailyMgr> instance;
};

}  // namespace Classic
