// The Star arena's numbers as tables of cases: level targets, wave and boss counts, scaling by
// level, both grade tables at their edges, the timer label and the endless best-rank estimate.
#include <gtest/gtest.h>

#include "classic/star/BuffInfo.h"
#include "classic/star/StarRules.h"

namespace Classic {
namespace {

using StarRules::Grade;

// The endless rows fit 1000 x level - 500 for the target, 5 + level / 2 in integer division for
// the low wave bound, three more for the high one, and 1 + level / 10 for the bosses. Levels 9 and
// 10 stand on either side of a step: 9 / 2 gives 4 and one boss, 10 / 2 gives 5 and two bosses.
TEST(StarRules, LevelTargetsAndCountsGrowWithTheEndlessLevel) {
    struct Case {
        STAR_MODES mode;
        int wave;
        int total;
        int first, last;
        int bosses;
    };
    const Case cases[] = {
        {STAR_MODES::ENDLESS, 1, 500, 5, 8, 1},      {STAR_MODES::ENDLESS, 2, 1500, 6, 9, 1},
        {STAR_MODES::ENDLESS, 9, 8500, 9, 12, 1},    {STAR_MODES::ENDLESS, 10, 9500, 10, 13, 2},
        {STAR_MODES::ENDLESS, 20, 19500, 15, 18, 3}, {STAR_MODES::RANK, 20, 3500, 5, 9, 1},
        {STAR_MODES::CHALLENGE, 5, 3500, 5, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StarModeName(c.mode)) + " wave " + std::to_string(c.wave));
        EXPECT_EQ(StarRules::TotalScores(c.mode, c.wave), c.total);
        EXPECT_EQ(StarRules::WaveSize(c.mode, c.wave).first, c.first);
        EXPECT_EQ(StarRules::WaveSize(c.mode, c.wave).last, c.last);
        EXPECT_EQ(StarRules::BossesPerCall(c.mode, c.wave), c.bosses);
    }
}

// The endless factors at level 11 agree with 5% more health per level above the first for an enemy
// (10 x 0.05), 2% for a boss, and a tenth more damage per three full levels (11 / 3 = 3).
TEST(StarRules, HealthAndHitsScaleOnlyInEndless) {
    // Level 11: an enemy has 1.5 x its health and hits 1.3 x; a boss 1.2 x; allies follow the
    // ally bonus only.
    EXPECT_FLOAT_EQ(StarRules::ItemHealth(STAR_MODES::ENDLESS, 11, 200, false, false, 0), 300);
    EXPECT_FLOAT_EQ(StarRules::ItemHealth(STAR_MODES::ENDLESS, 11, 3000, false, true, 0), 3600);
    EXPECT_FLOAT_EQ(StarRules::MeleeDamage(STAR_MODES::ENDLESS, 11, 20), 26);
    // The ally bonus of 0.2 alone turns 300 into 360; the enemy factor of 1.5 is not applied. The
    // next two calls pass the same bonus outside endless and get the base health back.
    EXPECT_FLOAT_EQ(StarRules::ItemHealth(STAR_MODES::ENDLESS, 11, 300, true, false, 0.2f), 360);
    EXPECT_FLOAT_EQ(StarRules::ItemHealth(STAR_MODES::RANK, 11, 200, false, false, 0.2f), 200);
    EXPECT_FLOAT_EQ(StarRules::ItemHealth(STAR_MODES::CHALLENGE, 11, 300, true, false, 0.2f), 300);
    EXPECT_FLOAT_EQ(StarRules::MeleeDamage(STAR_MODES::RANK, 11, 20), 20);
    // Levels 1 and 2 hit at base; level 3 adds a tenth (integer division by 3).
    EXPECT_FLOAT_EQ(StarRules::MeleeDamage(STAR_MODES::ENDLESS, 2, 20), 20);
    EXPECT_FLOAT_EQ(StarRules::MeleeDamage(STAR_MODES::ENDLESS, 3, 20), 22);
    // A true first argument gives 11 even for MELEE; with false the attack type decides.
    EXPECT_FLOAT_EQ(StarRules::DistanceMax(true, ATTACK_TYPE::MELEE), 11);
    EXPECT_FLOAT_EQ(StarRules::DistanceMax(false, ATTACK_TYPE::RANGE), 8);
    EXPECT_FLOAT_EQ(StarRules::DistanceMax(false, ATTACK_TYPE::MELEE), 2);
}

// An upper edge still belongs to the lower grade: 4500 is D, 4501 is C. A score of 0 or less keeps
// the letter D but its reward drops from 2 to 0.
TEST(StarRules, EndlessGradesAtTheirEdges) {
    const std::pair<int, Grade> cases[] = {
        {-5, {"D", 0}},       {0, {"D", 0}},     {1, {"D", 2}},      {4500, {"D", 2}},
        {4501, {"C", 3}},     {9500, {"C", 3}},  {9501, {"B", 4}},   {14501, {"A", 5}},
        {19500, {"A", 5}},    {19501, {"S", 7}}, {29501, {"SS", 9}}, {39500, {"SS", 9}},
        {39501, {"SSS", 12}},
    };
    for (const auto& [score, grade] : cases) {
        EXPECT_EQ(StarRules::EndlessGrade(score), grade) << score;
    }
}

// Health under 60 gives D before the bosses are looked at, so 59 with six bosses is still D. From
// 60 on the boss count picks the grade, and counts above six stay at SSS.
TEST(StarRules, ChallengeGradesByHealthThenBosses) {
    struct Case {
        float health;
        int bosses;
        Grade grade;
    };
    const Case cases[] = {
        {59, 6, {"D", 30}},     {60, 3, {"A", 70}},     {59, 3, {"D", 30}},   {100, 0, {"C", 30}},
        {100, 1, {"C", 30}},    {100, 2, {"B", 50}},    {100, 4, {"S", 100}}, {100, 5, {"SS", 120}},
        {100, 6, {"SSS", 150}}, {100, 9, {"SSS", 150}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarRules::ChallengeGrade(c.health, c.bosses), c.grade)
            << c.health << " health, " << c.bosses << " bosses";
    }
}

// Seconds are cut, not rounded: 65.4 reads 1:05 and 9.9 reads 0:09. Red needs strictly less than
// ten, so 10.0 stays plain.
TEST(StarRules, TimerLabelsTurnRedInTheLastTenSeconds) {
    const std::pair<double, const char*> cases[] = {
        {300.0, "5:00"},
        {65.4, "1:05"},
        {60.0, "1:00"},
        {45.0, "0:45"},
        {10.0, "0:10"},
        {9.9, "<color=#ff0000>0:09</color>"},
        {0.0, "<color=#ff0000>0:00</color>"},
    };
    for (const auto& [seconds, label] : cases) {
        EXPECT_EQ(StarRules::TimerLabel(seconds), label) << seconds;
    }
}

// The ranks fit (500000 - best) / 9 + 1 in integer division: 18 gives 499982 / 9 = 55553, plus 1.
// A best of 0 or less gets the fixed 99999, and from 500000 up the rank stays at 1.
TEST(StarRules, EndlessRankEstimateMovesOnePlacePerNinePoints) {
    const std::pair<int, int> cases[] = {
        {0, 99999},  {-3, 99999}, {1, 55556},  {9, 55555},  {18, 55554},
        {499991, 2}, {499992, 1}, {500000, 1}, {900000, 1},
    };
    for (const auto& [best, rank] : cases) {
        EXPECT_EQ(StarRules::EndlessRankEstimate(best), rank) << best;
    }
}

TEST(StarRules, BuffCardsCarryTheirTexts) {
    // EXPECT_STREQ compares the characters and tells null from "", so the out-of-range indices at
    // the end must return an empty text, not a null pointer.
    EXPECT_STREQ(BuffInfo::CardText(0), "随机武器");
    EXPECT_STREQ(BuffInfo::CardText(2), "角色生命\n恢复50");
    EXPECT_STREQ(BuffInfo::CardText(7), "召唤队友x10");
    EXPECT_STREQ(BuffInfo::Toast(6), "移动速度提升10%");
    EXPECT_STREQ(BuffInfo::CardText(10), "");
    EXPECT_STREQ(BuffInfo::Toast(-1), "");
}

}  // namespace
}  // namespace Classic
