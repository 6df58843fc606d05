// Which widget a pointer hits: the topmost in drawing order, skipping what is inactive, disabled
// or not a ray target, clipped by scroll lists, and filtered by masks with a hole.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

std::string NameOf(const GameObject* object) {
    return object != nullptr ? object->Name() : "(nothing)";
}

// back (0..1000 square) with two overlapping children, then a later sibling "front" overlapping
// back's right part; a second canvas on top of a part of the screen.
class HitOrder : public ::testing::Test {
protected:
    HitOrder() {
        back = scene.Box("back", {500, 500}, {1000, 1000});
        left = scene.Box("left", {300, 500}, {400, 400}, back);
        right = scene.Box("right", {500, 500}, {400, 400}, back);  // over left's right half
        label = scene.Box("label", {0, 0}, {100, 100}, right, false);
        Part<UiRect>(label).SetAnchor({0.5f, 0.5f});  // centred in right
        label->Add<Text>()->text = "hi";              // texts let rays through by default
        front = scene.Box("front", {900, 500}, {200, 200});
    }
    // Through the driver, which lets the hit test see fields changed since the last one.
    std::string At(glm::vec2 canvasPoint) {
        return NameOf(scene.driver.HitAt(scene.Screen(canvasPoint)));
    }

    UiScene scene{{1280, 720}};
    GameObject *back, *left, *right, *label, *front;
};

TEST_F(HitOrder, TopmostInDrawingOrderWins) {
    struct Case {
        glm::vec2 at;
        const char* expected;
    };
    const Case cases[] = {
        {{150, 500}, "left"},   // only left and back
        {{400, 500}, "right"},  // left and right overlap: the later sibling
        {{500, 500}, "right"},  // under a text that takes no rays
        {{900, 500}, "front"},  // a later root sibling over back's child
        {{50, 50}, "back"},     // the parent under its children
        {{1500, 500}, "(nothing)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.at), c.expected) << c.at.x << "," << c.at.y;
}

TEST_F(HitOrder, InactiveDisabledAndNonTargetsAreSkipped) {
    right->SetActive(false);
    EXPECT_EQ(At({400, 500}), "left") << "inactive object";
    right->SetActive(true);
    Part<UiImage>(right).SetEnabled(false);
    EXPECT_EQ(At({400, 500}), "left") << "disabled graphic";
    Part<UiImage>(right).SetEnabled(true);
    Part<UiImage>(right).raycastTarget = false;
    EXPECT_EQ(At({400, 500}), "left") << "not a ray target";
    Part<Text>(label).raycastTarget = true;
    EXPECT_EQ(At({500, 500}), "label") << "a text can take rays when asked";
    back->SetActive(false);
    EXPECT_EQ(At({300, 500}), "(nothing)") << "an inactive parent hides its subtree";
    EXPECT_FALSE(scene.ui.IsPointerOverUi(0));
}

TEST_F(HitOrder, CanvasesStackByKindThenSortOrder) {
    GameObject* popup = scene.engine.CreateObject("PopupCanvas");
    Canvas* popupCanvas = popup->Add<Canvas>();
    scene.Box("popup", {900, 500}, {50, 50}, popup);
    EXPECT_EQ(At({900, 500}), "popup") << "made later, same order";
    popupCanvas->sortOrder = -1;
    EXPECT_EQ(At({900, 500}), "front") << "lower sort order draws below";
    popupCanvas->sortOrder = 0;
    popupCanvas->kind = CanvasKind::Camera;
    EXPECT_EQ(At({900, 500}), "front") << "camera canvases draw under overlay ones";
    scene.canvasComponent->SetEnabled(false);
    EXPECT_EQ(At({900, 500}), "popup") << "a disabled canvas is not walked";
}

TEST_F(HitOrder, ScrollListViewportClipsItsChildren) {
    GameObject* list = scene.Box("list", {200, 200}, {200, 100}, nullptr, false);
    list->Add<ScrollList>();
    scene.Box("row", {250, 50}, {500, 100}, list);  // sticks out to the right of the viewport
    EXPECT_EQ(At({150, 200}), "row");
    EXPECT_EQ(At({350, 200}), "back") << "outside the viewport the row is not there";
    Part<ScrollList>(list).clipsChildren = false;
    EXPECT_EQ(At({350, 200}), "row");
}

TEST_F(HitOrder, MaskStopsPointersExceptInsideTheHoleOverItsTarget) {
    GameObject* mask = scene.Box("mask", {500, 500}, {1000, 1000}, nullptr, false);
    HoleMask* holeMask = mask->Add<HoleMask>();
    EXPECT_EQ(At({150, 500}), "mask") << "no target: no hole, everything stops";
    EXPECT_EQ(At({900, 500}), "mask");

    holeMask->target = left->Get<UiRect>();
    EXPECT_EQ(At({150, 500}), "left") << "inside the hole the touch passes through";
    EXPECT_EQ(At({400, 500}), "right") << "the hole passes to whatever is topmost below it";
    EXPECT_EQ(At({600, 500}), "mask") << "just outside the hole";
    EXPECT_EQ(At({900, 500}), "mask");

    // The hole follows its target, and a dead target closes it.
    Part<UiRect>(left).position = {850, 500};
    EXPECT_EQ(At({150, 500}), "mask");
    EXPECT_EQ(At({880, 500}), "front");
    scene.engine.Destroy(left);
    EXPECT_EQ(At({880, 500}), "mask");
    mask->SetActive(false);
    EXPECT_EQ(At({880, 500}), "front") << "a hidden mask stops nothing";
}

TEST_F(HitOrder, PointerOverUiFollowsTheLastKnownPosition) {
    scene.driver.PointerDown(scene.Screen({150, 500}), 0);
    EXPECT_TRUE(scene.ui.IsPointerOverUi(0));
    EXPECT_TRUE(scene.ui.IsPointerOverUi()) << "the first touch is the primary pointer";
    scene.driver.Drag(scene.Screen({1500, 500}), 0);
    EXPECT_FALSE(scene.ui.IsPointerOverUi(0));
    scene.driver.PointerUp(0);
    scene.driver.Drag(scene.Screen({900, 500}), kMousePointerId);  // mouse hover
    EXPECT_TRUE(scene.ui.IsPointerOverUi());
    EXPECT_FALSE(scene.ui.IsPointerOverUi(3)) << "a pointer never seen is over nothing";
}

// The hit list is made once per frame and reused by every hit test of that frame; a change of
// the tree, a handler that ran, a new frame or InvalidateHits makes it again.
TEST_F(HitOrder, OneHitListServesAFrameUntilTheTreeOrAHandlerChangesIt) {
    const std::uint64_t start = scene.ui.HitListBuilds();
    for (int i = 0; i < 50; ++i)
        scene.ui.HitTest(scene.Screen({150, 500}));
    EXPECT_EQ(scene.ui.HitListBuilds(), start + 1);

    right->SetActive(false);  // the tree changed: seen at once
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({400, 500}))), "left");
    right->SetActive(true);
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({400, 500}))), "right");

    // A rectangle moved by plain code mid-frame shows from the next frame (or on request).
    Part<UiRect>(front).position = {150, 500};
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({150, 500}))), "left");
    scene.frames.Step();
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({150, 500}))), "front");
    Part<UiRect>(front).position = {900, 500};
    scene.ui.InvalidateHits();
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({150, 500}))), "left");

    // A handler may move anything: the next sample sees its work.
    front->Add<Button>()->onClick.AddListener([this] { Part<UiRect>(left).position = {900, 100}; });
    const std::uint64_t before = scene.ui.HitListBuilds();
    scene.ui.Dispatch({0, PointerPhase::Down, scene.Screen({900, 500})});
    scene.ui.Dispatch({0, PointerPhase::Up, scene.Screen({900, 500})});
    EXPECT_EQ(NameOf(scene.ui.HitTest(scene.Screen({900, 100}))), "left");
    EXPECT_GT(scene.ui.HitListBuilds(), before);
}

}  // namespace
}  // namespace engine::test
