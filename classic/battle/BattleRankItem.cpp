/*
 * Keeps the kill count of every place in both teams and writes it to the score texts and ranking
 * rows. Init_Rank builds the entries and has to run first; Add_Kill changes only a count, so its
 * caller follows with Update_Rank and Update_Scores. The live ranking and the result lists both
 * take their order from Sorted and fill rows through ShowRow. Names and row colours come from
 * DrawDistinct, which avoids repeats while values last.
 */
#include "classic/battle/BattleRankItem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/ui/Text.h"

namespace Classic {

// Picks from lo up to but not including hi, using one random draw over the values still free. With
// lo 1, hi 4 and used {1, 3} only 2 is left; with {1, 2, 3} the pool starts over. An empty range
// answers -1.
int BattleRankItem::DrawDistinct(engine::Random& random, int lo, int hi, std::vector<int>& used) {
    if (hi <= lo) return -1;
    std::vector<int> free;
    free.reserve(static_cast<std::size_t>(hi - lo));
    for (int v = lo; v < hi; ++v) {
        if (std::find(used.begin(), used.end(), v) == used.end()) free.push_back(v);
    }
    if (free.empty()) {
        // Drawing "until distinct" from a used-up pool would never end: start the pool over.
        engine::Log::Warning("BattleRankItem: only " + std::to_string(hi - lo) +
                             " distinct values to draw from; they repeat");
        used.clear();
        for (int v = lo; v < hi; ++v)
            free.push_back(v);
    }
    const int pick = free[static_cast<std::size_t>(random.Range(0, static_cast<int>(free.size())))];
    used.push_back(pick);
    return pick;
}

void BattleRankItem::Init_Rank(int team, engine::Random& random) {
    // Stored before the updates below, which draw colours from it; the pointer is not owned.
    random_ = &random;
    playerTeam = team;
    scores.clear();
    list_TempStr.clear();
    // One pool serves both teams, so a name repeats only once all names are used.
    std::vector<int> usedNames;
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < kPlacesPerTeam; ++i) {
            BattleRank_Score entry;
            entry.team = t;
            entry.index = i;
            const int pick = DrawDistinct(random, 0, static_cast<int>(names.size()), usedNames);
            entry.desc = pick >= 0 ? names[static_cast<std::size_t>(pick)] : std::string("?");
            list_TempStr.push_back(entry.desc);
            scores.push_back(std::move(entry));
        }
    }
    Update_Rank();
    Update_Scores();
}

// The pointer leads into `scores` and is no longer valid once Init_Rank rebuilds the list.
const BattleRank_Score* BattleRankItem::Entry(int team, int index) const {
    for (const BattleRank_Score& s : scores) {
        if (s.team == team && s.index == index) return &s;
    }
    return nullptr;
}

bool BattleRankItem::Add_Kill(int team, int index) {
    for (BattleRank_Score& s : scores) {
        if (s.team == team && s.index == index) {
            ++s.score;
            return true;
        }
    }
    engine::Log::Warning("BattleRankItem: no entry for team " + std::to_string(team) + " place " +
                         std::to_string(index));
    return false;
}

std::vector<const BattleRank_Score*> BattleRankItem::Sorted() const {
    std::vector<const BattleRank_Score*> order;
    order.reserve(scores.size());
    for (const BattleRank_Score& s : scores)
        order.push_back(&s);
    // Stable, so equal scores keep entry order: team 0 before team 1, then the lower place first.
    std::stable_sort(
        order.begin(), order.end(),
        [](const BattleRank_Score* a, const BattleRank_Score* b) { return a->score > b->score; });
    return order;
}

void BattleRankItem::ShowRow(BattleRank_Info& row, const std::string& name, int kills,
                             int colorIndex) {
    row.colorIndex = colorIndex;
    // An index outside the palette, including the -1 of an empty draw, shows white.
    const engine::Color color = colorIndex >= 0 && colorIndex < static_cast<int>(colors.size())
                                    ? colors[static_cast<std::size_t>(colorIndex)]
                                    : engine::Color{1, 1, 1, 1};
    if (engine::Text* text = row.text_Name.Get()) {
        text->text = name;
        text->color = color;
    }
    if (engine::Text* text = row.text_Num.Get()) {
        text->text = std::to_string(kills);
        text->color = color;
    }
}

void BattleRankItem::Update_Rank() {
    const std::vector<const BattleRank_Score*> order = Sorted();
    int player = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->team == playerTeam && order[i]->index == 0) player = static_cast<int>(i);
    }
    const int rows = static_cast<int>(infos.size());
    // A player ranked below the visible rows takes the last one: with 5 rows and the player at
    // position 12, row 4 shows the player with their own kills, and the entry ranked there is left
    // out.
    const int playerRow = std::min(player, rows - 1);
    color_Index.clear();
    const int colorCount = static_cast<int>(colors.size());
    for (int i = 0; i < rows && i < static_cast<int>(order.size()); ++i) {
        BattleRank_Info& row = infos[static_cast<std::size_t>(i)];
        if (i == playerRow) {
            const BattleRank_Score* self = order[static_cast<std::size_t>(player)];
            ShowRow(row, kPlayerName, self->score, 0);
            continue;
        }
        // Colour 0 is kept for the player's row, so the others draw from 1 upwards.
        const int color =
            random_ != nullptr ? DrawDistinct(*random_, 1, colorCount, color_Index) : 1;
        ShowRow(row, order[static_cast<std::size_t>(i)]->desc,
                order[static_cast<std::size_t>(i)]->score, color);
    }
}

void BattleRankItem::Update_Scores() {
    int own = 0;
    int other = 0;
    for (const BattleRank_Score& s : scores)
        (s.team == playerTeam ? own : other) += s.score;
    // These two are relative to the player: on team 1 with 7 kills against 4, score_team0 becomes
    // 7.
    score_team0 = own;
    score_team1 = other;
    if (engine::Text* text = text_LeftInfo.Get()) text->text = leftPrefix + std::to_string(own);
    if (engine::Text* text = text_RightInfo.Get()) text->text = rightPrefix + std::to_string(other);
    if (engine::Text* text = text_ResultLeft.Get()) text->text = std::to_string(own);
    if (engine::Text* text = text_ResultRight.Get()) text->text = std::to_string(other);
}

void BattleRankItem::Update_ResultRank() {
    const std::vector<const BattleRank_Score*> order = Sorted();
    color_LeftIndex.clear();
    color_RightIndex.clear();
    const int colorCount = static_cast<int>(colors.size());
    std::size_t left = 0;
    std::size_t right = 0;
    for (const BattleRank_Score* s : order) {
        const bool own = s->team == playerTeam;
        std::vector<BattleRank_Info>& rows = own ? left_Infos : Right_Infos;
        std::size_t& at = own ? left : right;
        // A full side is skipped rather than ending the loop, as later entries may still belong to
        // the other side.
        if (at >= rows.size()) continue;
        std::vector<int>& used = own ? color_LeftIndex : color_RightIndex;
        const int color = random_ != nullptr ? DrawDistinct(*random_, 1, colorCount, used) : 1;
        const bool self = own && s->index == 0;
        ShowRow(rows[at++], self ? std::string(kPlayerName) : s->desc, s->score, color);
    }
}

}  // namespace Classic
