// Missions: draws, refresh, checks and tips.

#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random.h"
#include "lab/MissionMgr.h"
#include "lab/UIMgr.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

// Takes the mission list through its draw, check, refresh and tip rules. Building the rig draws
// the missions; the tests then complete some with CheckMissions, redraw with RefreshMissions, and
// compare missionItems with the row texts and marks (items, toggles) at the same position. Indexes
// gathers item.index into a set, so five items that give a set of size 5 prove that no mission was
// drawn twice.
std::set<int> Indexes(const MissionMgr& missions) {
    std::set<int> out;
    for (const MissionItem& item : missions.missionItems)
        out.insert(item.index);
    return out;
}

TEST(Missions, FiveDistinctMissionsWithTheirRows) {
    LabTestRig rig;
    rig.Build();
    const MissionMgr& missions = rig.Missions();
    ASSERT_EQ(missions.missionItems.size(), 5u);
    EXPECT_EQ(Indexes(missions).size(), 5u);
    // Positions count from 0 but the shown rows count from 1, so the item at 0 reads "1. " and the
    // one at 4 reads "5. ".
    for (std::size_t i = 0; i < 5; ++i) {
        const MissionItem& item = missions.missionItems[i];
        EXPECT_EQ(missions.items[i]->text,
                  std::to_string(i + 1) + ". 融合出一个" + item.info.desc + "的怪物");
        EXPECT_FALSE(missions.toggles[i]->IsOn());
        EXPECT_FALSE(item.completed);
    }
}

// A table shorter than five gives what it has (logged) instead of drawing for ever.
TEST(Missions, DrawsAreBoundedByTheTable) {
    LabRigOptions options;
    // Three entries for five rows: all three are drawn and 5 - 3 = 2 rows stay empty, which is the
    // count the warning names.
    options.missions = std::vector<MissionInfo>{
        {"霜藤魔", 1, 2, "甲"}, {"冰影蝠", 1, 3, "乙"}, {"蒸汽巨人", 1, 4, "丙"}};
    LabTestRig rig(options);
    rig.Build();
    MissionMgr& missions = rig.Missions();
    EXPECT_EQ(missions.missionItems.size(), 3u);
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning,
                                 "MissionMgr: the mission table has 3 entries left to draw for 5 "
                                 "missions; 2 stay empty"));
    EXPECT_EQ(missions.items[3]->text, "");
    missions.CheckMissions("冰影蝠");
    // 冰影蝠 is completed, so the refresh keeps it and moves it to the front; only the other two
    // entries are left to draw, and 1 + 2 gives 3 again.
    missions.RefreshMissions();
    EXPECT_EQ(missions.missionItems.size(), 3u);
    EXPECT_EQ(missions.missionItems[0].name, "冰影蝠");
    for (const char* name : {"霜藤魔", "蒸汽巨人"})
        missions.CheckMissions(name);
    // Three completed missions are enough here: the two empty rows do not hold completedAll back.
    EXPECT_TRUE(missions.completedAll);
}

TEST(Missions, CheckCompletesTheFirstOpenMissionOfThatName) {
    LabRigOptions options;
    // The table has exactly five entries, so all of them are drawn and both missions named 霜藤魔 are
    // on the list in any draw order.
    options.missions = std::vector<MissionInfo>{{"霜藤魔", 1, 2, "甲"},
                                                {"霜藤魔", 1, 2, "乙"},
                                                {"蒸汽巨人", 1, 4, "丙"},
                                                {"冰影蝠", 1, 3, "丁"},
                                                {"腐毒蛛", 2, 3, "戊"}};
    LabTestRig rig(options);
    rig.Build();
    MissionMgr& missions = rig.Missions();
    EXPECT_TRUE(missions.CheckMissions("霜藤魔"));
    EXPECT_TRUE(missions.CheckMissions("霜藤魔")) << "the second one of that name";
    EXPECT_FALSE(missions.CheckMissions("霜藤魔"));
    EXPECT_FALSE(missions.CheckMissions("无名兽"));
    EXPECT_EQ(missions.CompletedCount(), 2);
    int marks = 0;
    for (const auto& mark : missions.toggles)
        marks += mark->IsOn() ? 1 : 0;
    EXPECT_EQ(marks, 2);
}

TEST(Missions, RefreshKeepsCompletedInOrderAndDrawsNewOnes) {
    LabTestRig rig;
    rig.Build();
    MissionMgr& missions = rig.Missions();
    const std::string second = missions.missionItems[1].name;
    const std::string fourth = missions.missionItems[3].name;
    // Completed in the reverse of their list order, to show that the refresh keeps the list's
    // order and not the order of completion.
    missions.CheckMissions(fourth);
    missions.CheckMissions(second);
    missions.RefreshMissions();
    ASSERT_EQ(missions.missionItems.size(), 5u);
    EXPECT_EQ(missions.missionItems[0].name, second);
    EXPECT_EQ(missions.missionItems[1].name, fourth);
    EXPECT_TRUE(missions.toggles[0]->IsOn());
    EXPECT_TRUE(missions.toggles[1]->IsOn());
    EXPECT_EQ(Indexes(missions).size(), 5u);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_FALSE(missions.missionItems[i].completed);
        EXPECT_FALSE(missions.toggles[i]->IsOn());
        // Two bytes are the digit and the full stop: "3." for the row at position 2.
        EXPECT_EQ(missions.items[i]->text.substr(0, 2), std::to_string(i + 1) + ".");
    }
}

TEST(Missions, TipsNameTheFirstOpenMissionsPair) {
    LabTestRig rig;
    rig.Build();
    MissionMgr& missions = rig.Missions();
    missions.CheckMissions(missions.missionItems[0].name);
    // Mission 0 has just been completed, so the first open one is at position 1 and the tip calls
    // it 任务2.
    const MissionItem& open = missions.missionItems[1];
    const MonsterMgr& monsters = rig.Monsters();
    EXPECT_EQ(missions.GetMissionTips(),
              "任务2提示：\n" + monsters.Get_MonsterName(open.info.id_1) + "(" +
                  std::string(DnaName(monsters.Get_MonsterDNA(open.info.id_1))) + "DNA) + " +
                  monsters.Get_MonsterName(open.info.id_2) + "(" +
                  std::string(DnaName(monsters.Get_MonsterDNA(open.info.id_2))) + "DNA)");
    // Loops over a copy, because CheckMissions works on the very vector the names come from.
    for (const MissionItem& item : std::vector<MissionItem>(missions.missionItems))
        missions.CheckMissions(item.name);
    EXPECT_EQ(missions.GetMissionTips(), "任务");
}

}  // namespace
}  // namespace Vesko
