/*
 * Loads the lab's five JSON tables and checks that they fit together before the game uses them.
 * Each table first passes a schema, which deals with fields and ranges, and then a Check function,
 * which deals with rules across rows or tables. The Check functions return the first problem as
 * text, or an empty string when the rows pass. LoadLabTables runs them in order of dependence,
 * since missions are compared with the fusions and monsters already read, and it stops at the
 * first error.
 */
#include "lab/LabTables.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/resources/PackagedFiles.h"

namespace Vesko {

namespace {
// Builds the start of an error text, such as: lab/fusions.json: entry 2 ("Abc"). The index counts
// from 0, and an empty name leaves out the bracket.
std::string Label(std::string_view path, std::size_t index, const std::string& name) {
    std::string label = std::string(path) + ": entry " + std::to_string(index);
    if (!name.empty()) label += " (\"" + name + "\")";
    return label;
}

std::string Pair(int a, int b) {
    std::string text = "(";
    text.append(std::to_string(a)).append(", ").append(std::to_string(b)).append(")");
    return text;
}

// The row as the file has it: `dna` stays an int so that the schema can check its range before it
// is cast to the enumeration.
struct MonsterRow {
    std::string name;
    int id = 0;
    int dna = 0;
    std::string img;
    std::string desc;
};

// The offsets are plain lists here and become optional vectors in GuideStep, where "not given" has
// to differ from zero.
struct StepRow {
    int step = 0;
    std::string hand;
    std::vector<float> handOffset;
    std::string tips;
    std::vector<float> tipsOffset;
    std::string text;
    std::string mask;
    bool maskHidden = false;
    std::string advancedBy;
};

// Offsets are written [x, y] (z is always 0); an empty list keeps the offset as it was.
std::optional<glm::vec3> Offset(const std::vector<float>& xy) {
    // [-70, 20] gives (-70, 20, 0). A list of one number counts as not given, and numbers after
    // the second are ignored.
    if (xy.size() < 2) return std::nullopt;
    return glm::vec3(xy[0], xy[1], 0.0f);
}

// An empty name passes because a step may go without a hand, bubble or hole; a caller that needs a
// real name must test for empty itself.
bool KnownRect(const std::string& name) {
    return name.empty() || std::find(Guide_Rects::kNames.begin(), Guide_Rects::kNames.end(),
                                     name) != Guide_Rects::kNames.end();
}
}  // namespace

std::string CheckMonsters(std::string_view path, const std::vector<MonsterInfo>& rows) {
    std::set<int> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!ids.insert(rows[i].id).second)
            return Label(path, i, rows[i].name) + ": field 'id' " + std::to_string(rows[i].id) +
                   " is used twice";
    }
    // With the schema's limit of 1 to 5 and the test for repeats above, this leaves exactly five
    // rows, one for each id.
    for (int id = 1; id <= 5; ++id)
        if (!ids.contains(id))
            return std::string(path) + ": no base monster has id " + std::to_string(id);
    return {};
}

std::string CheckFusions(std::string_view path, const std::vector<FusionRow>& rows) {
    std::map<std::pair<int, int>, std::size_t> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FusionRow& row = rows[i];
        if (row.dna_1 == row.dna_2)
            return Label(path, i, row.name) + ": field 'dna_2' is the same kind as 'dna_1' (" +
                   std::to_string(row.dna_1) + ")";
        // Sorting the two kinds makes the pair independent of order, so rows with (3, 1) and (1,
        // 3) count as the same fusion.
        const std::pair<int, int> key = std::minmax(row.dna_1, row.dna_2);
        // emplace leaves an existing entry alone, so at->second is still the index of the earlier
        // row and the message can name it.
        const auto [at, fresh] = seen.emplace(key, i);
        if (!fresh)
            return Label(path, i, row.name) + ": field 'dna_2': pair " +
                   Pair(key.first, key.second) + " already at entry " + std::to_string(at->second);
    }
    // Starting b at a + 1 visits each unordered pair once and skips equal kinds: three kinds would
    // need (0, 1), (0, 2) and (1, 2). A new DNA kind therefore needs a fusion with every other
    // kind, or loading fails.
    for (int a = 0; a < kDnaKinds; ++a)
        for (int b = a + 1; b < kDnaKinds; ++b)
            if (!seen.contains({a, b}))
                return std::string(path) + ": no entry for the pair " + Pair(a, b) + " (" +
                       std::string(DnaName(static_cast<DNA>(a))) + ", " +
                       std::string(DnaName(static_cast<DNA>(b))) + ")";
    return {};
}

// Expects fusions and monsters that have passed their own checks. A mission is tied to its fusion
// by name and to its two monsters by id, and those monsters' DNA must produce that fusion.
std::string CheckMissions(std::string_view path, const std::vector<MissionInfo>& rows,
                          const std::vector<FusionRow>& fusions,
                          const std::vector<MonsterInfo>& monsters) {
    if (rows.size() < 5)
        return std::string(path) + ": " + std::to_string(rows.size()) +
               " missions; at least 5 are needed";
    // Null for an unknown id; the mission schema sets no range for the ids, so this lookup is what
    // catches a bad one.
    auto monster = [&](int id) -> const MonsterInfo* {
        for (const MonsterInfo& m : monsters)
            if (m.id == id) return &m;
        return nullptr;
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MissionInfo& row = rows[i];
        const FusionRow* fusion = nullptr;
        for (const FusionRow& f : fusions)
            if (f.name == row.name) fusion = &f;
        if (fusion == nullptr) return Label(path, i, row.name) + ": field 'name' names no fusion";
        if (!names.insert(row.name).second)
            return Label(path, i, row.name) + ": field 'name' is used by an earlier mission";
        const MonsterInfo* first = monster(row.id_1);
        if (first == nullptr)
            return Label(path, i, row.name) + ": field 'id_1' " + std::to_string(row.id_1) +
                   " is no base monster";
        const MonsterInfo* second = monster(row.id_2);
        if (second == nullptr)
            return Label(path, i, row.name) + ": field 'id_2' " + std::to_string(row.id_2) +
                   " is no base monster";
        const std::pair<int, int> wanted = std::minmax(fusion->dna_1, fusion->dna_2);
        // The type must stay pair<int, int>: std::minmax returns references, and with `auto` they
        // would refer to the cast temporaries after those are gone.
        const std::pair<int, int> made =
            std::minmax(static_cast<int>(first->dna), static_cast<int>(second->dna));
        // Both pairs are sorted, so the order of the monsters is free: kinds 2 and 0 satisfy a
        // fusion of 0 and 2. Using one monster twice gives two equal kinds, which CheckFusions
        // allows in no fusion, so it fails here.
        if (wanted != made)
            return Label(path, i, row.name) + ": fields 'id_1', 'id_2' make the pair " +
                   Pair(made.first, made.second) + ", the fusion needs " +
                   Pair(wanted.first, wanted.second);
    }
    return {};
}

std::string CheckGuideSteps(std::string_view path, const std::vector<GuideStep>& rows) {
    if (rows.size() != static_cast<std::size_t>(GuideMgr::kSteps))
        return std::string(path) + ": " + std::to_string(rows.size()) + " steps; the guide has " +
               std::to_string(GuideMgr::kSteps);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GuideStep& row = rows[i];
        const std::string label = std::string(path) + ": entry " + std::to_string(i);
        // Row i must hold step i, so there are no gaps or repeats, and Show_Guide finds one row
        // for each index from 0 to 17.
        if (row.step != static_cast<int>(i))
            return label + ": field 'step' is " + std::to_string(row.step) + ", expected " +
                   std::to_string(i);
        if (!KnownRect(row.hand)) return label + ": field 'hand' names no rectangle";
        if (!KnownRect(row.tips)) return label + ": field 'tips' names no rectangle";
        if (!KnownRect(row.mask)) return label + ": field 'mask' names no rectangle";
    }
    return {};
}

std::string CheckGuideRects(std::string_view path, const std::vector<GuideRectRow>& rows) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // KnownRect accepts an empty name, so it is refused separately: a row here has to describe
        // a rectangle.
        if (!KnownRect(rows[i].name) || rows[i].name.empty())
            return Label(path, i, rows[i].name) + ": field 'name' is no guide rectangle";
        if (!names.insert(rows[i].name).second)
            return Label(path, i, rows[i].name) + ": field 'name' is used twice";
        for (const auto* list : {&rows[i].anchor, &rows[i].position, &rows[i].size})
            if (list->size() != 2)
                return Label(path, i, rows[i].name) + ": anchor, position and size are [x, y]";
    }
    // Known names, no repeats and none left out: together the tests allow exactly one row for each
    // name in kNames.
    for (std::string_view name : Guide_Rects::kNames)
        if (!names.contains(std::string(name)))
            return std::string(path) + ": no entry for the rectangle '" + std::string(name) + "'";
    return {};
}

// On failure `error` is set and the tables read so far remain in the result, so a caller must look
// at `error` before using any of them.
LabTables LoadLabTables(const engine::PackagedFiles& files, std::string_view folder) {
    LabTables out;
    const std::string base(folder);
    const std::string monstersPath = base + "/monsters.json";
    const std::string fusionsPath = base + "/fusions.json";
    const std::string missionsPath = base + "/missions.json";
    const std::string stepsPath = base + "/guide_steps.json";
    const std::string rectsPath = base + "/guide_rects.json";

    engine::TableSchema<MonsterRow> monsterSchema("lab base monsters");
    monsterSchema.Required("name", &MonsterRow::name)
        .Required("id", &MonsterRow::id, 1, 5)
        .Required("dna", &MonsterRow::dna, 0, kDnaKinds - 1)
        .Required("img", &MonsterRow::img)
        .Required("desc", &MonsterRow::desc);
    auto monsters = monsterSchema.Load(files, monstersPath);
    if (!monsters) {
        out.error = monsters.error;
        return out;
    }
    // The schema has limited dna to 0 through kDnaKinds - 1 by now, so the cast gives a kind
    // within that range.
    for (const MonsterRow& row : monsters.rows)
        out.monsters.push_back({row.name, row.id, static_cast<DNA>(row.dna), row.img, row.desc});
    // The assignment inside the `if` stores the check's answer, so a pass leaves `error` empty for
    // the next table.
    if (out.error = CheckMonsters(monstersPath, out.monsters); !out.error.empty()) return out;

    engine::TableSchema<FusionRow> fusionSchema("lab fusions");
    fusionSchema.Required("name", &FusionRow::name)
        .Required("dna_1", &FusionRow::dna_1, 0, kDnaKinds - 1)
        .Required("dna_2", &FusionRow::dna_2, 0, kDnaKinds - 1)
        .Optional("look", &FusionRow::look);
    auto fusions = fusionSchema.Load(files, fusionsPath);
    if (!fusions) {
        out.error = fusions.error;
        return out;
    }
    out.fusions = std::move(fusions.rows);
    if (out.error = CheckFusions(fusionsPath, out.fusions); !out.error.empty()) return out;

    engine::TableSchema<MissionInfo> missionSchema("lab missions");
    missionSchema.Required("name", &MissionInfo::name)
        .Required("id_1", &MissionInfo::id_1)
        .Required("id_2", &MissionInfo::id_2)
        .Required("desc", &MissionInfo::desc);
    auto missions = missionSchema.Load(files, missionsPath);
    if (!missions) {
        out.error = missions.error;
        return out;
    }
    out.missions = std::move(missions.rows);
    // Needs out.fusions and out.monsters filled, so this table cannot be moved ahead of those two.
    if (out.error = CheckMissions(missionsPath, out.missions, out.fusions, out.monsters);
        !out.error.empty())
        return out;

    engine::TableSchema<StepRow> stepSchema("lab guide steps");
    // The range is wider than the guide's 18 steps; CheckGuideSteps does the exact test and says
    // which number it expected.
    stepSchema.Required("step", &StepRow::step, 0, 99)
        .Optional("hand", &StepRow::hand)
        .Optional("handOffset", &StepRow::handOffset)
        .Optional("tips", &StepRow::tips)
        .Optional("tipsOffset", &StepRow::tipsOffset)
        .Optional("text", &StepRow::text)
        .Optional("mask", &StepRow::mask)
        .Optional("maskHidden", &StepRow::maskHidden)
        .Required("advancedBy", &StepRow::advancedBy);
    auto steps = stepSchema.Load(files, stepsPath);
    if (!steps) {
        out.error = steps.error;
        return out;
    }
    for (const StepRow& row : steps.rows)
        out.steps.push_back({row.step, row.hand, Offset(row.handOffset), row.tips,
                             Offset(row.tipsOffset), row.text, row.mask, row.maskHidden,
                             row.advancedBy});
    if (out.error = CheckGuideSteps(stepsPath, out.steps); !out.error.empty()) return out;

    engine::TableSchema<GuideRectRow> rectSchema("lab guide rectangles");
    rectSchema.Required("name", &GuideRectRow::name)
        .Optional("target", &GuideRectRow::target)
        .Optional("anchor", &GuideRectRow::anchor, 0, 1)
        .Optional("position", &GuideRectRow::position)
        .Optional("size", &GuideRectRow::size, 0, 4000);
    auto rects = rectSchema.Load(files, rectsPath);
    if (!rects) {
        out.error = rects.error;
        return out;
    }
    out.rects = std::move(rects.rows);
    // No early return is needed for the last table: `error` holds the answer either way.
    out.error = CheckGuideRects(rectsPath, out.rects);
    return out;
}

}  // namespace Vesko
