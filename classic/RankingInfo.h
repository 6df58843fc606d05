#pragma once
// RankingInfo: one entry of a made-up leaderboard (the hub's ranked and endless lists, the list
// that closes a ranked Star match). RankMgr builds them, RankUIItem shows one.

#include <string>

namespace Classic {

struct RankingInfo {
    bool player = false;
    int ranking = 1;
    std::string name = "玩家名称";
    int score = 0;
    bool operator==(const RankingInfo&) const = default;
};

}  // namespace Classic
