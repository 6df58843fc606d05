#pragma once
// The match tables of the city scenes beside the city's own (content/tables/city/), read all or
// none like those: the first problem comes back as one line naming the file, the entry and the
// field.
//
//   city_stands.json   the reward stands of both modes: kind, weapon or unit, advert, icon, place
//   burst.json         the Burst spawner: interval, where the boss stands, the parts' cell size
//   burst_bosses.json  each boss design: trigger zone, attack clip timing, its two eyes
//   burst_parts.json   each design's parts: model, role (core, outer, head, frame), placement

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Tarnok {

struct StandRow {
    std::string name;
    std::string type;    ///< "Weapon", "Sandbox", "Vehicle"
    std::string weapon;  ///< a Weapons name, for weapon stands
    std::string unit;    ///< the unit's template kind, for unit and vehicle stands
    bool reward = false;
    std::string icon;
    std::vector<float> position{0.0f, 0.0f, 0.0f};
    std::vector<float> offset{1.0f, 1.0f, 1.0f};
};

struct BurstRow {
    std::string name;
    float interval = 5.0f;
    std::vector<float> spawn{0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;  ///< degrees about y: 180 faces the city's start
    float voxelSize = 0.5f;
};

struct BossRow {
    std::string name;
    float zone = 45.0f;         ///< radius of the trigger zone, metres
    float attackPeriod = 4.0f;  ///< seconds of the looping attack clip
    float attackOn = 0.5f;      ///< clip time of the event that starts the attack
    float attackOff = 2.5f;     ///< and of the one that ends it
    std::vector<float> eyes;    ///< two eye positions, x y z each
};

struct BossPartRow {
    std::string boss;
    std::string name;
    std::string model;                              ///< content path without ".vox"
    std::string role;                               ///< "core", "outer", "head", "frame"
    std::vector<float> position{0.0f, 0.0f, 0.0f};  ///< the part's pivot
    float yaw = 0.0f;
    float drop = 0.0f;   ///< the model's base below the pivot (arms hang from the shoulder)
    float swing = 0.0f;  ///< degrees the attack clip swings the part about its x
};

struct MatchTables {
    std::vector<StandRow> stands;
    BurstRow burst;
    std::vector<BossRow> bosses;
    std::vector<BossPartRow> parts;
    std::string error;
    explicit operator bool() const { return error.empty(); }
    /// The parts of boss `name`, in table order.
    std::vector<const BossPartRow*> PartsOf(const std::string& name) const;
};

const engine::TableSchema<StandRow>& StandSchema();
const engine::TableSchema<BurstRow>& BurstSchema();
const engine::TableSchema<BossRow>& BossSchema();
const engine::TableSchema<BossPartRow>& BossPartSchema();

/// Reads the four tables. Beyond the schema: stand kinds and weapons known, three numbers per
/// place, one Burst entry, six numbers of eyes per boss, every boss with at least one core and
/// every part naming a known boss and role.
MatchTables LoadMatchTables(const engine::PackagedFiles& files,
                            const std::string& folder = "tables/city");

}  // namespace Tarnok
