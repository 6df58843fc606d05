/*
 * Builds the hub's two leaderboards and the list of a finished match through one routine, Build,
 * steered by a Shape of numbers for each kind. OnStart builds both hub lists and records the best
 * score each came from. ToggleRanking later compares that record with the stored best to choose
 * between showing the kept list and building a new one. Build empties list_TempStr at its start,
 * and GetRandomName relies on this to keep names apart within a list.
 */
#include "classic/RankMgr.h"

#include <algorithm>
#include <memory>

#include "classic/DataMgr.h"
#include "classic/RankUIItem.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"

namespace Classic {

namespace {
constexpr const char* kPlayerName = "我";
}

void RankMgr::OnCreated() {
    instance = this;
}

// Both lists are built here without being drawn, so the first tab change with an unchanged best
// score already finds a list to show.
void RankMgr::OnStart() {
    SetRankList(false);
    SetEndlessList(false);
    if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
}

// Takes the engine's shared Random, or registers one on first use so that later calls draw from
// the same generator.
engine::Random& RankMgr::Rng() {
    engine::Engine& e = OwnerEngine();
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}

std::string RankMgr::GetRandomName() {
    if (names.empty()) return "玩家名称";
    const auto unused = [this](const std::string& name) {
        return std::find(list_TempStr.begin(), list_TempStr.end(), name) == list_TempStr.end();
    };
    std::string chosen;
    // A draw that hits a name already in list_TempStr leaves chosen empty, so the loop goes on.
    // After kNameDraws misses the scan below settles it, which keeps the work bounded even when
    // nearly the whole pool is used.
    for (int draw = 0; draw < kNameDraws && chosen.empty(); ++draw) {
        const std::string& name =
            names[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(names.size())))];
        if (unused(name)) chosen = name;
    }
    if (chosen.empty()) {
        auto it = std::find_if(names.begin(), names.end(), unused);
        if (it != names.end()) {
            chosen = *it;
        } else {
            engine::Log::Warning("RankMgr: the name pool is too small for one list; names repeat");
            chosen = names.front();
        }
    }
    list_TempStr.push_back(chosen);
    return chosen;
}

// Results are whole hundreds: 250 and 730 become 2 and 7, and since Range excludes its upper
// bound, high + 1 keeps 700 reachable.
int RankMgr::GetRandomScore(int min, int max) {
    const int low = min / 100;
    const int high = max / 100;
    if (high < low) return low * 100;
    return Rng().Range(low, high + 1) * 100;
}

std::vector<RankingInfo> RankMgr::Build(int best, const Shape& shape) {
    ++builds;
    list_TempStr.clear();
    std::vector<RankingInfo> list;
    if (best <= 0) {
        for (int i = 0; i < shape.count; ++i) {
            const bool player = i == shape.count - 1;
            list.push_back({player, shape.last - shape.count + 1 + i,
                            player ? kPlayerName : GetRandomName(), 0});
        }
        return list;
    }
    // Integer division sets the place. In the ranked shape a best of 9000 gives (10000 - 9000) / 2
    // = 500, so P is 501, K is 2, and places 499 and 500 get 9600 and 9400. A best above top goes
    // negative and is raised to 0, which means first place with no entries above.
    int place = std::max(0, (shape.top - best) / shape.divisor);
    if (shape.cap >= 0)
        place = std::max(0, std::min((shape.top - best) / shape.divisor, shape.cap));
    const int P = place + 1;
    const int K = std::min(P, 3) - 1;
    for (int i = 0; i < K; ++i) {
        list.push_back({false, P - K + i, GetRandomName(),
                        best + (i == 0 ? shape.bonusFirst : shape.bonusOther)});
    }
    list.push_back({true, P, kPlayerName, best});
    const int below = shape.count - 1 - K;
    for (int m = 1; m <= below; ++m) {
        const int r = Rng().Range(1, 3);
        // The long long arithmetic keeps the subtraction from overflowing before the clamp brings
        // the score back into 0..best.
        const long long score = static_cast<long long>(best) - 100LL * m * r;
        list.push_back({false, P + m, GetRandomName(),
                        static_cast<int>(std::clamp<long long>(score, 0, best))});
    }
    return list;
}

std::vector<RankingInfo> RankMgr::GetRankingList(int score) {
    return Build(score, {5, 10000, 2, -1, 9999, 600, 400});
}

void RankMgr::SetRankList(bool play) {
    lastScore_Rank = DataMgr::HighScores_Rank();
    list_Rank = Build(lastScore_Rank, {6, 10000, 2, 9999, 9999, 600, 400});
    if (play) SetRankingItems(list_Rank);
}

void RankMgr::SetEndlessList(bool play) {
    lastScore_Endless = DataMgr::HighScores_Endless();
    list_Endless = Build(lastScore_Endless, {6, 500000, 9, 99999, 99999, 500, 300});
    if (play) SetRankingItems(list_Endless);
}

void RankMgr::SetRankingItems(const std::vector<RankingInfo>& list) {
    if (items.empty()) return;
    for (std::size_t i = 0; i < items.size() && i < list.size(); ++i) {
        RankUIItem* row = items[i].Get();
        if (row == nullptr) continue;
        // Colours 0 and 1 alternate by row and colour 2 marks the player; with fewer than three
        // set, rows are white.
        const engine::Color color = colors.size() < 3
                                        ? engine::Color{1, 1, 1, 1}
                                        : (list[i].player ? colors[2] : colors[i % 2]);
        row->Set(list[i], color);
    }
}

void RankMgr::PlaySound() {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().PlayOneShot(*clip_Click);
}

void RankMgr::ToggleRanking() {
    PlaySound();
    engine::Toggle* first = toggles.empty() ? nullptr : toggles[0].Get();
    if (first != nullptr && first->IsOn()) {
        if (lastScore_Rank == DataMgr::HighScores_Rank()) {
            SetRankingItems(list_Rank);
        } else {
            SetRankList(true);
        }
    } else {
        if (lastScore_Endless == DataMgr::HighScores_Endless()) {
            SetRankingItems(list_Endless);
        } else {
            SetEndlessList(true);
        }
    }
}

void RankMgr::ShowRanking(int index) {
    if (engine::GameObject* panel = content.Get()) panel->SetActive(true);
    // Another index still opens the panel but leaves the tabs and rows as they were.
    if (index != 1 && index != 2) return;
    const std::size_t tab = static_cast<std::size_t>(index - 1);
    engine::Toggle* toggle = tab < toggles.size() ? toggles[tab].Get() : nullptr;
    if (toggle == nullptr) return;
    if (toggle->IsOn()) {
        // A tab already on does not change, so refresh it here.
        ToggleRanking();
    } else {
        toggle->SetIsOn(true);
    }
}

int RankMgr::OpenTab() const {
    const engine::GameObject* panel = content.Get();
    if (panel == nullptr || !panel->ActiveSelf()) return 0;
    const engine::Toggle* first = toggles.empty() ? nullptr : toggles[0].Get();
    return first != nullptr && first->IsOn() ? 1 : 2;
}

void RankMgr::Close() {
    if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
}

}  // namespace Classic
