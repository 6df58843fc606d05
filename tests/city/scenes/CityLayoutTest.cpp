// The city's layout from the committed tables: the same seed gives the same city, a city big
// and varied enough, nothing overlapping, every building inside its block and off the streets.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "city/scenes/CityLayout.h"
#include "city/scenes/CityTables.h"
#include "engine/resources/PackagedFiles.h"

namespace Tarnok {
namespace {

// Builds the city's layout from the tables in the source tree's content folder and checks the
// result as plain data, with no engine or scene started. Each case loads the tables anew and makes
// its own layouts, so the cases share no state and can run in any order. Overlap and the layout's
// footprints turn placed models into rectangles that can be compared on the ground plane.
CityTables Committed() {
    const engine::PackagedFiles files(std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
    CityTables tables = LoadCityTables(files);
    EXPECT_TRUE(tables) << tables.error;
    return tables;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with x ranges
// 0 to 10 and 10 to 20, 10 < 10 is false and the result is false.
bool Overlap(const CityRect& a, const CityRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(CityLayout, TheSameSeedGivesTheSameCityAndAnotherSeedAnother) {
    const CityTables tables = Committed();
    const CityLayout a = MakeCityLayout(tables);
    const CityLayout b = MakeCityLayout(tables);
    // The loops below index both layouts by a's size, so differing sizes must end the test here.
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    ASSERT_EQ(a.props.size(), b.props.size());
    for (std::size_t i = 0; i < a.buildings.size(); ++i) {
        EXPECT_EQ(a.buildings[i].name, b.buildings[i].name) << i;
        EXPECT_EQ(a.buildings[i].position, b.buildings[i].position) << i;
        EXPECT_EQ(a.buildings[i].yaw, b.buildings[i].yaw) << i;
    }
    for (std::size_t i = 0; i < a.props.size(); ++i) {
        EXPECT_EQ(a.props[i].name, b.props[i].name) << i;
        EXPECT_EQ(a.props[i].position, b.props[i].position) << i;
    }

    // Only the seed differs in this copy, so any change in the layout comes from it.
    CityTables other = tables;
    other.layout.seed += 1;
    const CityLayout c = MakeCityLayout(other);
    int differ = 0;
    // The two layouts may hold different numbers of buildings, so the loop stops at the shorter
    // list. Each index adds at most 1, even when both name and position differ.
    for (std::size_t i = 0; i < std::min(a.buildings.size(), c.buildings.size()); ++i)
        differ += a.buildings[i].name != c.buildings[i].name ||
                  a.buildings[i].position != c.buildings[i].position;
    EXPECT_GT(differ, 20);
}

TEST(CityLayout, HoldsAHundredBuildingsOfAtLeastTwelveModelsInFourStagedAreas) {
    const CityTables tables = Committed();
    const CityLayout city = MakeCityLayout(tables);
    EXPECT_GE(city.buildings.size(), 100u);
    EXPECT_NEAR(city.extent, 300.0f, 30.0f);

    // The sets drop repeats, so their sizes are the numbers of distinct models and kinds.
    std::set<std::string> models, kinds, propKinds;
    std::map<int, int> perArea;
    for (const PlacedModel& m : city.buildings) {
        models.insert(m.model);
        kinds.insert(m.kind);
        ++perArea[m.area];
    }
    for (const PlacedModel& m : city.props)
        propKinds.insert(m.kind);
    EXPECT_GE(models.size(), 12u);
    EXPECT_GE(kinds.size(), 12u) << "warehouse, petrol station, church, school, hospital, ...";
    EXPECT_GE(propKinds.size(), 6u);
    // An area gets a key only when a building stands in it, so an area without buildings makes
    // this count fall short.
    ASSERT_EQ(perArea.size(), 4u);
    for (const auto& [area, count] : perArea)
        EXPECT_GT(count, 10) << "area " << area;
    // Every lot building of the catalogue shows somewhere.
    for (const CityModelRow& row : tables.buildings)
        if (row.weight > 0 && !row.wide) {
            // Rows of weight 0 and wide rows are exempt from having to appear.
            EXPECT_TRUE(models.contains(row.model)) << row.name;
        }
}

TEST(CityLayout, BuildingsStandInsideTheirBlocksClearOfEachOtherAndOfTheStreets) {
    const CityLayout city = MakeCityLayout(Committed());
    for (std::size_t i = 0; i < city.buildings.size(); ++i) {
        const PlacedModel& m = city.buildings[i];
        SCOPED_TRACE(m.name + " #" + std::to_string(i));
        // The index is cast to an unsigned type next, where -1 would become a huge index.
        ASSERT_GE(m.block, 0);
        const CityRect block = city.blocks[static_cast<std::size_t>(m.block)];
        const CityRect f = CityLayout::Footprint(m);
        // Two opposite corners are enough, since both rectangles have their sides along the axes.
        EXPECT_TRUE(block.Contains(f.min) && block.Contains(f.max));
        // Starting at i + 1 tests each pair once and never a building against itself.
        for (std::size_t j = i + 1; j < city.buildings.size(); ++j)
            EXPECT_FALSE(Overlap(f, CityLayout::Footprint(city.buildings[j])))
                << "overlaps " << city.buildings[j].name << " #" << j;
    }
    // The crossing at the origin, where the player starts, is open street.
    for (const PlacedModel& m : city.buildings)
        EXPECT_FALSE(CityLayout::Footprint(m).Contains({0.0f, 0.0f}));
}

}  // namespace
}  // namespace Tarnok
