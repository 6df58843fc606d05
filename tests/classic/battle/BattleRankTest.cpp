// The ranking's distinct draws as a unit: they pick unused values, and a pool shorter than the
// draws starts over instead of drawing for ever (names and row colours).
#include <gtest/gtest.h>

#include <set>

#include "classic/battle/BattleRankItem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace Classic::testing {
namespace {

// Exercises the distinct draw and the ranking built on it with a bare engine and seeded random
// sources, without the Battle scene. DrawDistinct records each value in the caller's list, so
// passing the same list again is what keeps later draws distinct. The log capture is set up before
// any draw, because the warning is the visible sign that a pool ran out.
TEST(BattleRank, DistinctDrawsAreBoundedByThePoolSize) {
    engine::LogCapture log;
    engine::Random random(3);
    std::vector<int> used;
    std::set<int> first;
    for (int i = 0; i < 4; ++i)
        first.insert(BattleRankItem::DrawDistinct(random, 1, 5, used));
    // The upper bound is exclusive: 1 to 5 offers four values, and four draws use up each of them
    // once.
    EXPECT_EQ(first, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    const int again = BattleRankItem::DrawDistinct(random, 1, 5, used);  // the pool starts over
    EXPECT_GE(again, 1);
    EXPECT_LE(again, 4);
    // Starting over empties the list before the new value is recorded, so it holds one entry and
    // not five.
    EXPECT_EQ(used.size(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(BattleRankItem::DrawDistinct(random, 1, 1, used), -1) << "an empty range";
}

TEST(BattleRank, AShortNamePoolAndTwoColoursStillRankEveryone) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::Random random(5);
    engine::GameObject* holder = engine.CreateObject("Rank");
    BattleRankItem* rank = holder->Add<BattleRankItem>();
    rank->names = {"A", "B", "C"};
    rank->colors = {{1, 1, 0, 1}, {1, 1, 1, 1}};
    for (const char* name : {"Row0", "Row1", "Row2", "Row3", "Row4", "Row5"}) {
        BattleRank_Info row;
        engine::GameObject* object = engine.CreateObject(name);
        row.text_Name = object->Add<engine::Text>();
        row.text_Num = engine.CreateObject("Kills", object)->Add<engine::Text>();
        rank->infos.push_back(row);
    }
    rank->Init_Rank(0, random);
    // Forty entries share three names, so the name pool has to start over many times.
    ASSERT_EQ(rank->scores.size(), 40u);
    for (const BattleRank_Score& s : rank->scores)
        EXPECT_TRUE(s.desc == "A" || s.desc == "B" || s.desc == "C");
    EXPECT_EQ(rank->infos[0].text_Name->text, "我");
    // Index 0 is kept for the player, which leaves index 1 for all five other rows.
    for (std::size_t i = 1; i < rank->infos.size(); ++i)
        EXPECT_EQ(rank->infos[i].colorIndex, 1) << "the one colour besides the player's";
    EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace Classic::testing
