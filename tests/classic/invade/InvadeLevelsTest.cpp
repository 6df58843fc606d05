// The Invade levels as data: the generator's numbers for the generated levels, the formation
// slots, the star thresholds, the level clamp, the checks of designed levels and the shipped
// tables themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classic/invade/InvadeMgr.h"
#include "classic/invade/InvadeTables.h"
#include "engine/resources/PackagedFiles.h"

namespace Classic {
namespace {

using Rows = std::vector<std::vector<int>>;

struct GeneratedCase {
    int level;
    INVADE_TYPE side;
    int budget;
    int limit;
    Rows rows;
    int buttons;  // of the player's side, shown from 0 up
};

TEST(InvadeLevels, GeneratedLevelsFollowTheirFormulas) {
    const GeneratedCase cases[] = {
        // a = 11: humans place; one monster a row: 1 (a mod 5 = 1), 6, and 10 in row 2.
        {10, INVADE_TYPE::HUMAN, 227, 11, {{1}, {6}, {10}}, 4},
        // a = 15: monsters place against humans 0 / 2 / 6; monster buttons 0..6.
        {14, INVADE_TYPE::ENEMY, 255, 11, {{0}, {2}, {6}}, 7},
        // a = 20: humans again, two a row; human buttons 0..6 from level index 14.
        {19, INVADE_TYPE::HUMAN, 290, 12, {{0, 0}, {5, 5}, {11}}, 7},
        // a = 25 (monsters, 7..10 from 19), a = 30 (humans, all from 24; row 2 from a / 30).
        {24, INVADE_TYPE::ENEMY, 325, 12, {{0, 0}, {2, 2}, {7}}, 11},
        {29, INVADE_TYPE::HUMAN, 360, 13, {{0, 0, 0}, {5, 5, 5}, {12}}, 9},
        // a = 90: four a row in rows 0 and 1, three in row 2; the budget is not yet capped.
        {89, INVADE_TYPE::HUMAN, 780, 19, {{0, 0, 0, 0}, {5, 5, 5, 5}, {14, 14, 14}}, 9},
    };
    for (const GeneratedCase& c : cases) {
        const InvadeLevelPlan plan = InvadeMgr::Plan(c.level, {}, 15, 9);
        SCOPED_TRACE("level index " + std::to_string(c.level));
        EXPECT_FALSE(plan.designed);
        EXPECT_EQ(plan.sandbox_Type, c.side);
        EXPECT_NE(plan.formationSide, plan.sandbox_Type);
        EXPECT_EQ(plan.Budget_Max, c.budget);
        EXPECT_EQ(plan.Number_Max, c.limit);
        EXPECT_EQ(plan.rows, c.rows);
        std::vector<int> buttons;
        for (int i = 0; i < c.buttons; ++i)
            buttons.push_back(i);
        EXPECT_EQ(plan.buttons, buttons);
    }
}

TEST(InvadeLevels, BadLevelIndexesAreClampedIntoTheNinetyLevels) {
    const struct {
        int asked;
        int played;
    } cases[] = {{-1, 0}, {0, 0}, {89, 89}, {90, 89}, {1000, 89}};
    for (const auto& c : cases) {
        EXPECT_EQ(InvadeMgr::ClampLevel(c.asked), c.played) << c.asked;
        EXPECT_EQ(InvadeMgr::Plan(c.asked, {}, 15, 9).level, c.played) << c.asked;
    }
}

TEST(InvadeLevels, StarsFollowTheSideHealthLeft) {
    const struct {
        float fill;
        int stars;
    } cases[] = {{1.0f, 3}, {0.5f, 3}, {0.49f, 2}, {0.2f, 2}, {0.19f, 1}, {0.01f, 1}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(InvadeMgr::StarsFor(c.fill), c.stars) << c.fill;
}

TEST(InvadeLevels, FormationSlotsByRowCountAndIndex) {
    InvadeMgr mgr;
    const struct {
        int row, count, index;
        glm::vec3 at;
    } cases[] =
        {
            {0, 1, 0, {-5, 18.5f, -5}},   {1, 2, 1, {-2.5f, 18.5f, -10}},
            {2, 3, 0, {-10, 18.5f, -15}}, {0, 4, 3, {2.5f, 18.5f, -5}},
            {1, 5, 2, {-5, 18.5f, -10}},  // no table for 5: the single slot
            {0, 0, 0, {-5, 18.5f, -5}},
        };
    for (const auto& c : cases) {
        const glm::vec3 at = mgr.GetLayoutPos(c.row, c.count, c.index);
        EXPECT_EQ(at, c.at) << c.row << " " << c.count << " " << c.index;
    }
}

TEST(InvadeLevels, DesignedLevelChecksMendSidesAndDropUnknownTemplates) {
    InvadeLevelRow same;
    same.name = "same sides";
    same.type = 0;
    same.enemyType = 0;
    same.items = {1, 1};
    same.row0 = {0, 1};
    InvadeLevelRow bad;
    bad.name = "bad rows";
    bad.row0 = {0, 15, -1, 2};
    bad.row1 = {1, 1, 1, 1, 1};
    std::vector<std::string> warnings;
    const auto levels = MakeInvadeLevels({same, bad}, 15, 9, warnings);
    ASSERT_EQ(levels.size(), 2u);
    // The player places humans, so the formation takes monsters.
    EXPECT_EQ(levels[0].type, INVADE_TYPE::HUMAN);
    EXPECT_EQ(levels[0].enemyType, INVADE_TYPE::ENEMY);
    EXPECT_EQ(levels[1].enemyRows[0].indexes, (std::vector<int>{0, 2}));
    EXPECT_EQ(levels[1].enemyRows[1].indexes, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(warnings.size(), 4u);  // sides, 15, -1, the fifth unit

    // A designed level offers only its flagged buttons of the player's side.
    const InvadeLevelPlan plan = InvadeMgr::Plan(0, levels, 15, 9);
    EXPECT_TRUE(plan.designed);
    EXPECT_EQ(plan.buttons, (std::vector<int>{0, 1}));
    EXPECT_EQ(plan.rows, (Rows{{0, 1}}));
}

TEST(InvadeLevels, ShippedTablesHoldTheTemplatesAndTenSoundLevels) {
    const engine::PackagedFiles files(std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
    const InvadeTables tables = LoadInvadeTables(files);
    ASSERT_TRUE(tables) << tables.error;
    EXPECT_TRUE(tables.warnings.empty()) << tables.warnings.front();
    EXPECT_GE(tables.enemies.size(), 15u);
    EXPECT_GE(tables.humans.size(), 9u);
    ASSERT_EQ(tables.levels.size(), 10u);
    bool bothSides = false;
    for (const InvadeLevel_Info& level : tables.levels) {
        EXPECT_NE(level.enemyType, level.type) << level.name;
        EXPECT_FALSE(level.enemyRows.empty()) << level.name;
        bothSides |= level.type == INVADE_TYPE::ENEMY;
    }
    EXPECT_TRUE(bothSides);
    // Melee brutes that knock back, and shooters, on both sides.
    for (const auto* side : {&tables.enemies, &tables.humans}) {
        int brutes = 0, shooters = 0;
        for (const InvadeUnitRow& row : *side) {
            brutes += row.explosion && row.attack == 1 ? 1 : 0;
            shooters += row.attack == 2 ? 1 : 0;
        }
        EXPECT_GT(brutes, 0);
        EXPECT_GT(shooters, 0);
    }
}

}  // namespace
}  // namespace Classic
