#pragma once
// BattleRankItem: the Battle ranking. It holds the 40 entries of a match (places 0..19 of both
// teams, each with a distinct name from the pool), shows the live rows and the two team totals
// while the match runs, and fills the result panel's six rows per side at the end. BattleMgr
// builds it (Init_Rank) and credits kills (Add_Kill); BattleCanvas owns the texts it writes.
//
// Contracts:
//  - The player's entry is (player's team, place 0); its rows read "我" in colors[0]. In the live
//    rows it sits at its place in the order, or in the last row when it ranks below them.
//  - Sorting is stable: among equal kills the entry made first comes first.
//  - Every distinct draw (names, row colours) picks among the values not yet used, one random
//    call per draw. When the pool is used up the draws start over (values repeat) with a warning,
//    so a short table never stalls the match.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Random;
class Text;
}  // namespace engine

namespace Classic {

struct BattleRank_Info {
    engine::Ref<engine::Text> text_Name;
    engine::Ref<engine::Text> text_Num;
    /// The colour index the row shows (-1 before it was filled).
    int colorIndex = -1;
};

struct BattleRank_Score {
    int team = 0;
    std::string desc;
    int index = 0;
    int score = 0;
};

class BattleRankItem final : public engine::ComponentOf<BattleRankItem> {
public:
    static constexpr int kPlacesPerTeam = 20;
    static constexpr const char* kPlayerName = "我";

    std::vector<engine::Color> colors;
    std::vector<BattleRank_Info> infos;
    std::vector<BattleRank_Score> scores;
    int score_team0 = 0;  ///< the player's team's kills
    int score_team1 = 0;  ///< the other team's kills
    std::vector<BattleRank_Info> left_Infos;
    std::vector<BattleRank_Info> Right_Infos;
    std::vector<int> color_Index;
    std::vector<int> color_LeftIndex;
    std::vector<int> color_RightIndex;
    std::vector<std::string> names;
    std::vector<std::string> list_TempStr;
    /// The team labels and the result panel's totals (may be empty).
    engine::Ref<engine::Text> text_LeftInfo;
    engine::Ref<engine::Text> text_RightInfo;
    engine::Ref<engine::Text> text_ResultLeft;
    engine::Ref<engine::Text> text_ResultRight;
    /// The label prefixes ("我方击败：", "敌方击败："), set by the scene in the current language.
    std::string leftPrefix = "我方击败：";
    std::string rightPrefix = "敌方击败：";
    int playerTeam = 0;

    /// The 40 entries with distinct names and no kills; shows the rows and totals.
    void Init_Rank(int playerTeam, engine::Random& random);
    /// One kill for (team, place); false (nothing changes) for an entry that does not exist.
    bool Add_Kill(int team, int index);
    void Update_Rank();
    void Update_Scores();
    void Update_ResultRank();

    /// The entry of (team, place), or null.
    const BattleRank_Score* Entry(int team, int index) const;
    /// The entries by kills, highest first (stable).
    std::vector<const BattleRank_Score*> Sorted() const;

    /// A value in [lo, hi) not in `used`, appended to it. With every value used, `used` is
    /// cleared first and a warning logged. -1 for an empty range.
    static int DrawDistinct(engine::Random& random, int lo, int hi, std::vector<int>& used);

private:
    void ShowRow(BattleRank_Info& row, const std::string& name, int kills, int colorIndex);
    engine::Random* random_ = nullptr;
};

}  // namespace Classic
