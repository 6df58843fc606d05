#pragma once
// RankMgr: leaderboards made up on the device around the player's best score, with names drawn
// from a pool, shown on the hub's ranking panel (tab 1 ranked, tab 2 endless). The ranked Star
// results ask it for the five-entry list of a finished match (GetRankingList).
//
// Lists (P the player's place, K = min(P, 3) - 1 entries above, nearest last):
//   ranked hub list, best B: B <= 0 -> places 9994..9999 at 0, the player last; else
//     P = max(0, min((10000 - B) / 2, 9999)) + 1, above B + 600 (first) / B + 400, 5 - K below;
//   endless hub list: the same with 500000, / 9, 99999 and +500 / +300;
//   match list (5 entries): P = max(0, (10000 - s) / 2) + 1, base 9995..9999, 4 - K below.
// Entries below score B - 100 x m x r (m = 1, 2, ...; r drawn from {1, 2}) clamped to 0..B.
// Names never repeat within a list: each draw is retried a bounded number of times, then the
// first unused name of the pool is taken; a pool too small for a list repeats names with a
// warning. A hub list is rebuilt only when its best score changed; opening a tab that is
// already on refreshes it.
//
// It lives with the hub scene (its panel is part of it) and is rebuilt with it.

#include <optional>
#include <string>
#include <vector>

#include "classic/RankingInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioPlayerComponent;
class Random;
class Toggle;
}  // namespace engine

namespace Classic {

class RankUIItem;

class RankMgr final : public engine::ComponentOf<RankMgr> {
public:
    /// Draws of one name before the first unused one is taken.
    static constexpr int kNameDraws = 32;

    std::vector<engine::Color> colors;
    std::vector<engine::Ref<RankUIItem>> items;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    engine::ObjectRef content;
    std::vector<std::string> names;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;

    std::vector<RankingInfo> list_Rank;
    std::vector<RankingInfo> list_Endless;
    std::vector<std::string> list_TempStr;
    int lastScore_Rank = 0;
    int lastScore_Endless = 0;
    /// Times a list was rebuilt (scripted sessions and tests read it).
    int builds = 0;

    static RankMgr* Instance() { return instance.Get(); }

    void ShowRanking(int index);
    void ToggleRanking();
    std::vector<RankingInfo> GetRankingList(int score);
    void SetRankList(bool play);
    void SetEndlessList(bool play);
    std::string GetRandomName();
    int GetRandomScore(int min, int max);
    void SetRankingItems(const std::vector<RankingInfo>& list);
    void PlaySound();
    /// The tab shown: 1 ranked, 2 endless, 0 when the panel is closed.
    int OpenTab() const;
    void Close();

    void OnCreated() override;
    void OnStart() override;

private:
    struct Shape {
        int count;
        int top;
        int divisor;
        int cap;   // < 0: no cap
        int last;  // the player's place without a score
        int bonusFirst;
        int bonusOther;
    };
    std::vector<RankingInfo> Build(int best, const Shape& shape);
    engine::Random& Rng();

    static inline engine::Ref<RankMgr> instance;
};

}  // namespace Classic
