// The City guide's step table: the committed table reads and resolves against the HUD's names,
// and a step naming a rectangle or a control that is not there warns and plays on (no hole and
// nothing blocked, or the controls left as they are).

#include <gtest/gtest.h>

#include <filesystem>

#include "city/scenes/CityGuide.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"

namespace Tarnok {
namespace {

// True when at least one captured warning contains `part`. It doesn't say how many did, so the
// test below also checks the total.
bool Warned(const engine::LogCapture& log, std::string_view part) {
    for (const std::string& text : log.Texts(engine::LogLevel::Warning))
        if (text.find(part) != std::string::npos) return true;
    return false;
}

TEST(CityGuideSteps, MissingRectanglesAndControlsWarnAndTheStepPlaysOn) {
    engine::Engine e;
    engine::GameObject* canvas = engine::ui::MakeCanvas(e, "Canvas");
    engine::GameObject* hud = engine::ui::MakeFill(e, "PlayerControls", canvas);
    engine::GameObject* fire =
        engine::ui::MakeRect(e, "AttackEvent", hud, {1, 0}, {-230, 290}, {210, 210});
    engine::GameObject* weapon =
        engine::ui::MakeRect(e, "NextWeapon", hud, {1, 1}, {-375, -80}, {170, 100});
    // Neither control is called "BoxBtn" or "boxBtn", and no other object built here is, so those
    // two names in the rows below cannot resolve.
    const std::vector<engine::GameObject*> controls = {fire, weapon};
    const auto row = [](const char* name, bool raycast, bool control, const char* controlName,
                        const char* rect) {
        GuideStepRow r;
        r.name = name;
        r.raycast = raycast;
        r.control = control;
        r.controlName = controlName;
        r.rect = rect;
        r.tips = "tip";
        return r;
    };
    // Each bad row breaks one thing only: row 1 names a missing rectangle and no control, row 2
    // names an existing rectangle but an unknown control. A warning can then be traced to a single
    // cause.
    const std::vector<GuideStepRow> rows = {row("Good", true, false, "NextWeapon", "AttackEvent"),
                                            row("NoRect", true, true, "", "BoxBtn"),
                                            row("NoControl", false, false, "boxBtn", "NextWeapon")};
    // The capture has to exist before the steps are resolved, since the warnings are logged during
    // that call.
    engine::LogCapture log;
    const std::vector<GuideParme> steps = ResolveGuideSteps(rows, *canvas, controls);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].rect.Get(), fire->Get<engine::UiRect>());
    EXPECT_TRUE(steps[0].raycast);
    EXPECT_EQ(steps[0].controlName, "NextWeapon");
    EXPECT_EQ(steps[1].rect.Get(), nullptr);
    // Row 1 asked for raycast true, so the false here comes from resolving it without a rectangle.
    EXPECT_FALSE(steps[1].raycast) << "no hole to press through: nothing is blocked";
    // The step number in the message counts from 0, so the second row is step 1.
    EXPECT_TRUE(Warned(log, "guide step 1 (NoRect): no rectangle \"BoxBtn\""));
    EXPECT_EQ(steps[2].controlName, "") << "an unknown control leaves the controls alone";
    EXPECT_TRUE(Warned(log, "guide step 2 (NoControl): no control \"boxBtn\""));
    // Exactly two also proves that the good row and the empty control name of row 1 warn about
    // nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST(CityGuideSteps, TheCommittedTablesReadWithATipForEveryStep) {
    const engine::PackagedFiles files(std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
    for (const char* table : {"tables/city/guide_city.json", "tables/city/guide_burst.json"}) {
        SCOPED_TRACE(table);
        const auto rows = GuideStepSchema().Load(files, table);
        ASSERT_TRUE(rows) << rows.error;
        // Without a minimum, an empty table would skip the loop below and pass.
        ASSERT_GE(rows.rows.size(), 2u);
        for (const GuideStepRow& row : rows.rows) {
            EXPECT_FALSE(row.tips.empty()) << row.name;
            // Only that a name is given is checked here; no HUD is built to look it up in.
            EXPECT_FALSE(row.rect.empty()) << row.name;
        }
    }
}

}  // namespace
}  // namespace Tarnok
