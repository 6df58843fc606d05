#pragma once
// The Run scene's data tables under content/tables/classic/: the save points of the three
// courses (in course order per course: the start first, the finish last) with the walkway's
// shape towards each point, and the monster kinds of the zones. Read once by the scene builder.

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Classic {

struct RunPointRow {
    int course = 0;
    int index = 0;
    std::vector<float> pos;  ///< x, y, z: the point (the platform's top)
    bool ended = false;
    bool guide = false;
    /// The way from the previous point is a jet-pack gap (no walkway).
    bool gap = false;
    /// Monsters of the zone on this point's platform (0: no zone).
    int monsters = 0;
};

struct RunMonsterRow {
    std::string name;
    std::string look;  ///< "monster" or "brute"
    float health = 60.0f;
    float damage = 10.0f;
    float interval = 1.0f;
    float speed = 3.0f;
};

inline constexpr const char* kRunPointTable = "tables/classic/run_points.json";
inline constexpr const char* kRunMonsterTable = "tables/classic/run_monsters.json";

engine::TableSchema<RunPointRow> RunPointSchema();
engine::TableSchema<RunMonsterRow> RunMonsterSchema();

struct RunTables {
    /// By course, in index order.
    std::vector<std::vector<RunPointRow>> courses;
    std::vector<RunMonsterRow> monsters;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Both tables, or the first error: three courses, indexes 0.. in order per course, 3-number
/// positions, at least one monster kind. A course of one point loads (its progress shows full)
/// with a warning.
RunTables LoadRunTables(const engine::PackagedFiles& files);

}  // namespace Classic
