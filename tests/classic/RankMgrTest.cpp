// The made-up leaderboards: the worked examples of the three lists, distinct names, scores
// below the player, bounded name draws, and a tab opened twice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/RankMgr.h"
#include "classic/RankingInfo.h"

namespace Classic::testing {
namespace {

class Ranking : public ClassicFixture {
protected:
    Ranking() {
        rank = engine.CreateObject("Rank")->Add<RankMgr>();
        for (int i = 0; i < 47; ++i)
            rank->names.push_back("名字" + std::to_string(i));
    }
    RankMgr* rank = nullptr;
};

struct Expect {
    const char* what;
    int best;
    int list;  // 0 ranked hub list, 1 endless hub list, 2 match list
    std::vector<int> places;
    int playerIndex;
    std::vector<int> above;  // scores of the entries above the player
};

void CheckList(const std::vector<RankingInfo>& list, const Expect& e) {
    ASSERT_EQ(list.size(), e.places.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(list[i].ranking, e.places[i]);
        EXPECT_EQ(list[i].player, static_cast<int>(i) == e.playerIndex);
        names.insert(list[i].name);
        if (static_cast<int>(i) < e.playerIndex) {
            EXPECT_EQ(list[i].score, e.above[i]);
        } else if (static_cast<int>(i) == e.playerIndex) {
            EXPECT_EQ(list[i].name, "我");
            EXPECT_EQ(list[i].score, std::max(e.best, 0));
        } else {
            // m-th below: B - 100 m r, r in {1, 2}, clamped to 0..B.
            const int m = static_cast<int>(i) - e.playerIndex;
            const int best = std::max(e.best, 0);
            EXPECT_LE(list[i].score, std::max(0, best - 100 * m));
            EXPECT_GE(list[i].score, std::max(0, best - 200 * m));
        }
    }
    EXPECT_EQ(names.size(), list.size()) << "names repeat within one list";
}

TEST_F(Ranking, TheWorkedExamples) {
    const Expect cases[] = {
        {"no ranked best", 0, 0, {9994, 9995, 9996, 9997, 9998, 9999}, 5, {0, 0, 0, 0, 0}},
        {"ranked best 9998", 9998, 0, {1, 2, 3, 4, 5, 6}, 1, {10598}},
        {"ranked best 12000", 12000, 0, {1, 2, 3, 4, 5, 6}, 0, {}},
        {"endless best 100", 100, 1, {55543, 55544, 55545, 55546, 55547, 55548}, 2, {600, 400}},
        {"match of 5000", 5000, 2, {2499, 2500, 2501, 2502, 2503}, 2, {5600, 5400}},
        {"no endless best", -3, 1, {99994, 99995, 99996, 99997, 99998, 99999}, 5, {0, 0, 0, 0, 0}},
        {"match of 0", 0, 2, {9995, 9996, 9997, 9998, 9999}, 4, {0, 0, 0, 0}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.what);
        std::vector<RankingInfo> list;
        if (e.list == 2) {
            list = rank->GetRankingList(e.best);
        } else if (e.list == 0) {
            DataMgr::SetHighScores_Rank(e.best);
            rank->SetRankList(false);
            list = rank->list_Rank;
        } else {
            DataMgr::SetHighScores_Endless(e.best);
            rank->SetEndlessList(false);
            list = rank->list_Endless;
        }
        CheckList(list, e);
    }
}

TEST_F(Ranking, EntriesBelowFollowTheScriptedDraws) {
    // Best 9000: P = 501, two entries above; below, m = 1..3 with r = 2, 1, 2 score 8800,
    // 8800, 8400. The draws alternate: a name for each entry above, then r and a name below.
    DataMgr::SetHighScores_Rank(9000);
    random->Script({3, 4, 2, 5, 1, 6, 2, 7});
    rank->SetRankList(false);
    ASSERT_EQ(rank->list_Rank.size(), 6u);
    EXPECT_EQ(rank->list_Rank[0].name, "名字3");
    EXPECT_EQ(rank->list_Rank[3].score, 8800);
    EXPECT_EQ(rank->list_Rank[3].name, "名字5");
    EXPECT_EQ(rank->list_Rank[4].score, 8800);
    EXPECT_EQ(rank->list_Rank[5].score, 8400);
}

TEST_F(Ranking, NameDrawsAreBoundedWhenThePoolRepeats) {
    rank->names = {"甲", "乙", "丙", "丁", "戊", "己"};
    // Every scripted draw names the same entry: the bound takes the first unused name instead.
    std::vector<double> zeros(400, 0.0);
    random->Script(zeros);
    rank->SetRankList(false);
    std::set<std::string> names;
    for (const RankingInfo& info : rank->list_Rank)
        names.insert(info.name);
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(rank->list_Rank[4].name, "戊");
}

TEST_F(Ranking, RandomScoresAreWholeHundreds) {
    for (int i = 0; i < 50; ++i) {
        const int score = rank->GetRandomScore(250, 1290);
        EXPECT_EQ(score % 100, 0);
        EXPECT_GE(score, 200);
        EXPECT_LE(score, 1200);
    }
}

}  // namespace
}  // namespace Classic::testing
