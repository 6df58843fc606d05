#pragma once
// LabTables: the lab's data tables under content/tables/lab/, read once by the scene builder
// (and the test rig) through the engine's table reader, then checked as a whole:
//   monsters.json     the five base monsters (name, id 1..5, dna 0..7, img, desc with \n);
//   fusions.json      the fusion table: every unordered pair of two different kinds, once;
//   missions.json     at least five missions, each naming a fusion and the two base monsters
//                     whose kinds make it;
//   guide_steps.json  the eighteen guide steps, in order;
//   guide_rects.json  the thirteen guide rectangles: the control each one covers, or a place.
// An error is one line naming the file, the entry and the field, e.g.
//   tables/lab/fusions.json: entry 4 ("毒牙兽"): field 'dna_2': pair (3, 5) already at entry 1

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/TableSchema.h"
#include "lab/GuideMgr.h"
#include "lab/MissionMgr.h"
#include "lab/MonsterMgr.h"

namespace engine {
class PackagedFiles;
}

namespace Vesko {

struct FusionRow {
    std::string name;
    int dna_1 = 0;
    int dna_2 = 0;
    /// The part set of the fused monster on the monster rig (for the scene's models).
    std::string look;
};

struct GuideRectRow {
    std::string name;
    /// The screen control the rectangle covers (an object name), or empty.
    std::string target;
    /// Where it sits when it covers no control (1920 x 1080 canvas units from the anchor).
    std::vector<float> anchor{0.5f, 0.5f};
    std::vector<float> position{0.0f, 0.0f};
    std::vector<float> size{200.0f, 200.0f};
};

struct LabTables {
    std::vector<MonsterInfo> monsters;
    std::vector<FusionRow> fusions;
    std::vector<MissionInfo> missions;
    std::vector<GuideStep> steps;
    std::vector<GuideRectRow> rects;
    /// Empty when every table loaded and checked.
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Reads and checks the five tables in `folder` (relative to content/).
LabTables LoadLabTables(const engine::PackagedFiles& files, std::string_view folder = "tables/lab");

// The checks on loaded rows, one per table (the loader runs them; tests call them on rows).
/// Ids 1..5 unique, kinds 0..7, names present.
std::string CheckMonsters(std::string_view path, const std::vector<MonsterInfo>& rows);
/// Kinds 0..7 and different, no pair twice (in either order), all 28 pairs present.
std::string CheckFusions(std::string_view path, const std::vector<FusionRow>& rows);
/// At least five; names unique and each a fusion's name; ids of base monsters.
std::string CheckMissions(std::string_view path, const std::vector<MissionInfo>& rows,
                          const std::vector<FusionRow>& fusions,
                          const std::vector<MonsterInfo>& monsters);
/// Steps 0..17 in order; rectangle names known.
std::string CheckGuideSteps(std::string_view path, const std::vector<GuideStep>& rows);
/// The thirteen names, each once.
std::string CheckGuideRects(std::string_view path, const std::vector<GuideRectRow>& rows);

}  // namespace Vesko
