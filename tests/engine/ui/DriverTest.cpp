// Pressing controls by their object's name, as the game-rule tests will: what the driver reports
// when a control is missing, hidden or covered, and that a covered control is not pressed.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Panel.h"

namespace engine::test {
namespace {

// Lays out two buttons, one above the other, inside a full-screen panel and counts their clicks.
// Tests act through the driver and compare the counters, so a refused press must leave them
// unchanged. Member initialisers run before the constructor body, so the null pointers do not
// overwrite the buttons it stores.
class DriverTest : public ::testing::Test {
protected:
    DriverTest() {
        GameObject* view = scene.Box("MainView", {960, 540}, {1920, 1080});
        // With its image off, the full-screen view is not itself a target for presses.
        Part<UiImage>(view).SetEnabled(false);
        view->Add<Panel>();
        start = scene.Box("startBtn", {960, 400}, {300, 100}, view)->Add<Button>();
        setting = scene.Box("settingBtn", {960, 250}, {300, 100}, view)->Add<Button>();
        start->onClick.AddListener([this] { ++starts; });
        setting->onClick.AddListener([this] { ++settings; });
    }
    UiScene scene;
    Button* start = nullptr;
    Button* setting = nullptr;
    int starts = 0, settings = 0;
};

TEST_F(DriverTest, ClickReachesTheNamedControlOrSaysWhyNot) {
    UiTestDriver& ui = scene.driver;
    EXPECT_TRUE(ui.Click("startBtn")) << ui.LastProblem();
    EXPECT_EQ(starts, 1);

    EXPECT_FALSE(ui.Click("homeBtn"));
    EXPECT_EQ(ui.LastProblem(), "no active object 'homeBtn'");

    // A hidden control gives the same report as a name that does not exist.
    setting->Object().SetActive(false);
    EXPECT_FALSE(ui.Click("settingBtn"));
    EXPECT_EQ(ui.LastProblem(), "no active object 'settingBtn'") << "hidden controls are not found";
    setting->Object().SetActive(true);

    // A popup over the start button takes the press.
    GameObject* popup = scene.Box("popup", {960, 450}, {800, 300});
    // The popup spans 300..600 in height and so hides the whole start button at 350..450. The
    // setting button, at 200..300, ends where the popup begins.
    EXPECT_FALSE(ui.Click("startBtn"));
    EXPECT_EQ(ui.LastProblem(), "'startBtn' is covered by 'popup'");
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(ui.Click("settingBtn")) << "the popup does not reach down there";
    EXPECT_EQ(settings, 1);
    popup->SetActive(false);
    EXPECT_TRUE(ui.Click("startBtn"));
    EXPECT_EQ(starts, 2);
}

TEST_F(DriverTest, GuideMaskLetsOnlyItsTargetBePressed) {
    GameObject* mask = scene.Box("mask", {960, 540}, {1920, 1080}, nullptr, false);
    HoleMask* hole = mask->Add<HoleMask>();
    // The mask covers the screen, so only a press within this rectangle gets through to the
    // buttons.
    hole->target = setting->Get<UiRect>();
    EXPECT_FALSE(scene.driver.Click("startBtn"));
    EXPECT_EQ(scene.driver.LastProblem(), "'startBtn' is covered by 'mask'");
    EXPECT_TRUE(scene.driver.Click("settingBtn")) << scene.driver.LastProblem();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(settings, 1);

    // Changing the target alone moves the hole; the very next press must see it.
    hole->target = start->Get<UiRect>();  // the guide moves on
    EXPECT_TRUE(scene.driver.Click("startBtn"));
    EXPECT_FALSE(scene.driver.Click("settingBtn"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(settings, 1);
}

TEST_F(DriverTest, PressAndHoldByNameThenDragOntoAnotherControl) {
    UiTestDriver& ui = scene.driver;
    // The press is tied to pointer 3, and each later call must name the same pointer to continue
    // it.
    ASSERT_TRUE(ui.PointerDown("startBtn", 3));
    EXPECT_TRUE(start->IsPressed());
    EXPECT_EQ(scene.ui.PressTarget(3), &start->Object());
    EXPECT_TRUE(ui.DragTo("settingBtn", 3));
    EXPECT_TRUE(ui.PointerUp("settingBtn", 3));
    // Summing the counters checks both buttons at once: neither the one pressed nor the one under
    // the release may fire.
    EXPECT_EQ(starts + settings, 0) << "a press that ends on another button clicks neither";
    EXPECT_FALSE(start->IsPressed());
    // The release ended the press, so a further drag is refused with a reason rather than starting
    // a new one.
    EXPECT_FALSE(ui.DragTo("settingBtn", 3));
    EXPECT_EQ(ui.LastProblem(), "pointer 3 is up");
}

}  // namespace
}  // namespace engine::test
