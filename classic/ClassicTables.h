#pragma once
// The classic hub's data tables under content/tables/classic/, their row structs and schemas:
// the thirteen weapons (names, pictures, stat bars), the daily rewards of the first and the
// later cycles, the ranking name pool and the hub's map entries. The hub builder reads them
// once; tests read them to check the rules against the data.

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace Classic {

struct WeaponRow {
    int id = 0;
    std::string key;  ///< "My/lang" key of the name
    std::string model;
    std::string icon;
    std::string silhouette;
    float stats_1 = 0;
    float stats_2 = 0;
    float stats_3 = 0;
    // The gun's numbers, for the modes that fire it.
    float interval = 0.2f;
    float damage = 10;
    float rewardDamage = 10;
    float speed = 60;
    float range = 80;
    int amount = 30;
    /// Fires rockets (a blast within 4 units) instead of bullets.
    bool rocket = false;
};

struct DailyRewardRow {
    int card = 0;        ///< 0..6
    bool later = false;  ///< false: first cycle; true: every later cycle
    int type = 0;        ///< 0 coins, 1 weapon, 2 both
    int coins = 0;
    int weapon = -1;   ///< -1: none
    std::string desc;  ///< "My/lang" key of the card's text
};

struct RankNameRow {
    std::string name;
};

struct HubEntryRow {
    std::string button;  ///< the Button_Click name
    std::string key;     ///< "My/lang" key of its label
    std::string view;    ///< the view it sits on ("MAP", "RUN", "STAR", "BATTLE")
};

inline constexpr const char* kWeaponTable = "tables/classic/weapons.json";
inline constexpr const char* kDailyTable = "tables/classic/daily_rewards.json";
inline constexpr const char* kRankNameTable = "tables/classic/rank_names.json";
inline constexpr const char* kHubEntryTable = "tables/classic/hub_entries.json";

engine::TableSchema<WeaponRow> WeaponSchema();
engine::TableSchema<DailyRewardRow> DailyRewardSchema();
engine::TableSchema<RankNameRow> RankNameSchema();
engine::TableSchema<HubEntryRow> HubEntrySchema();

/// Every classic table loaded, or the first error.
struct ClassicTables {
    std::vector<WeaponRow> weapons;
    std::vector<DailyRewardRow> daily;
    std::vector<std::string> names;
    std::vector<HubEntryRow> entries;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
ClassicTables LoadClassicTables(const engine::PackagedFiles& files);

}  // namespace Classic
