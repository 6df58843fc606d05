// Pointer event sequences: down, up, click, drag, enter, exit and cancel, with two pointers at
// once, bubbling to parents, presses taken over by a scroll list, and raw input through frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollList.h"

namespace engine::test {
namespace {

// Writes every event it gets to a shared log as "<object>:<event><pointer id>".
class Recorder final : public ComponentOf<Recorder>,
                       public PointerDownListener,
                       public PointerUpListener,
                       public PointerClickListener,
                       public DragListener,
                       public PointerEnterListener,
                       public PointerExitListener,
                       public PointerCancelListener {
public:
    // Must be set before the first event arrives, since Write uses it unchecked. The recorder does
    // not own it; several recorders share one vector, which is what makes the order between
    // objects visible.
    std::vector<std::string>* log = nullptr;
    bool hover = false;  // log enter / exit too

    void OnPointerDown(const PointerEvent& e) override { Write("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Write("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Write("click", e); }
    void OnDragBegin(const PointerEvent& e) override { Write("begin", e); }
    void OnDrag(const PointerEvent& e) override { Write("drag", e); }
    void OnDragEnd(const PointerEvent& e) override { Write("end", e); }
    void OnPointerEnter(const PointerEvent& e) override {
        if (hover) Write("enter", e);
    }
    void OnPointerExit(const PointerEvent& e) override {
        if (hover) Write("exit", e);
    }
    void OnPointerCancel(const PointerEvent& e) override { Write("cancel", e); }

private:
    // A press by pointer 0 on object "a" gives "a:down0"; the left mouse button, whose id is -1,
    // gives "a:down-1".
    void Write(const char* what, const PointerEvent& e) {
        log->push_back(Object().Name() + ":" + what + std::to_string(e.pointerId));
    }
};

// Hears presses and clicks only (no drags), like a plain button.
class PressRecorder final : public ComponentOf<PressRecorder>,
                            public PointerDownListener,
                            public PointerUpListener,
                            public PointerClickListener {
public:
    // Shared and unowned, like Recorder's log. Leaving out DragListener matters: an item that
    // heard drags itself would be the nearest drag target, and the list above it would have
    // nothing to take over.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEvent& e) override { Write("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Write("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Write("click", e); }

private:
    void Write(const char* what, const PointerEvent& e) {
        log->push_back(Object().Name() + ":" + what + std::to_string(e.pointerId));
    }
};

using Log = std::vector<std::string>;

// Two recorded boxes side by side on a 1280 x 720 screen, where one canvas unit is 2/3 of a pixel.
// In units, a covers x 200..400 and b covers x 600..800, both at y 200..400, so the points used in
// the tests can be checked against these ranges.
class PointerEvents : public ::testing::Test {
protected:
    PointerEvents() {
        a = Recorded(scene.Box("a", {300, 300}, {200, 200}));
        b = Recorded(scene.Box("b", {700, 300}, {200, 200}));
    }
    // The Recorder goes after whatever components the object already has, and that order decides
    // which listener hears an event first.
    GameObject* Recorded(GameObject* object) {
        object->Add<Recorder>()->log = &log;
        return object;
    }
    // Converts canvas units to the screen pixels that the driver and Dispatch take: P(300, 300) is
    // (200, 200). Offsets added to the result are therefore pixels.
    glm::vec2 P(float x, float y) const { return scene.Screen({x, y}); }
    // Empties the log as it returns it, so each comparison covers only the events since the
    // previous Take.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }

    UiScene scene{{1280, 720}};
    Log log;
    GameObject *a, *b;
};

TEST_F(PointerEvents, TwoPointersKeepTheirOwnTargets) {
    UiTestDriver& ui = scene.driver;
    ui.PointerDown(P(300, 300), 0);
    ui.PointerDown(P(700, 300), 1);
    ui.Drag(P(320, 310), 0);
    ui.Drag(P(650, 280), 1);
    ui.Drag(P(340, 320), 0);
    ui.PointerUp(1);          // still over b: a click
    ui.Drag(P(700, 300), 0);  // finger 0 wanders onto b and lifts there: no click on a
    ui.PointerUp(0);
    // The first move of a press yields a begin and a drag together, and later moves a drag alone.
    // Having dragged does not rule out a click: b gets one because pointer 1 lifts over it,
    // between the up and the end. Pointer 0 keeps sending its drags to a even while it is over b.
    EXPECT_EQ(Take(),
              (Log{"a:down0", "b:down1", "a:begin0", "a:drag0", "b:begin1", "b:drag1", "a:drag0",
                   "b:up1", "b:click1", "b:end1", "a:drag0", "a:up0", "a:end0"}));
}

TEST_F(PointerEvents, DragDeltaAndPositionsAreScreenPixels) {
    PointerEvent last;
    class Probe final : public ComponentOf<Probe>, public DragListener {
    public:
        PointerEvent* out = nullptr;
        void OnDrag(const PointerEvent& e) override { *out = e; }
    };
    // The Probe sits beside the Recorder on the same object, and both hear the drag.
    a->Add<Probe>()->out = &last;
    scene.driver.PointerDown({200, 200}, 4);
    scene.driver.Drag({205, 190}, 4);
    // A second move is needed to tell delta from total travel: from the previous point it is (10,
    // 5), from the press it would be (15, -5). In canvas units the delta would read (15, 7.5).
    scene.driver.Drag({215, 195}, 4);
    EXPECT_EQ(last.pointerId, 4);
    EXPECT_EQ(last.position, glm::vec2(215, 195));
    EXPECT_EQ(last.delta, glm::vec2(10, 5));
    EXPECT_EQ(last.pressPosition, glm::vec2(200, 200));
    EXPECT_EQ(last.pressHit, a);
    EXPECT_TRUE(last.dragging);
}

TEST_F(PointerEvents, CancelEndsThePressWithoutUpOrClick) {
    scene.driver.PointerDown(P(300, 300), 0);
    scene.driver.Drag(P(310, 300), 0);
    scene.driver.Cancel(0);
    scene.driver.PointerUp(P(300, 300), 0);  // a late release of a cancelled press: nothing
    // The drag had begun, so the cancel is followed by an end; a listener that starts something in
    // begin can rely on end to finish it here too.
    EXPECT_EQ(Take(), (Log{"a:down0", "a:begin0", "a:drag0", "a:cancel0", "a:end0"}));
    EXPECT_FALSE(scene.ui.IsPressed(0));
}

TEST_F(PointerEvents, EnterAndExitFollowThePointerAndATouchExitsWhenItLifts) {
    Part<Recorder>(a).hover = true;
    Part<Recorder>(b).hover = true;
    UiTestDriver& ui = scene.driver;
    // A Drag with no PointerDown before it is a bare move, so it brings enter and exit but no drag
    // events.
    ui.Drag(P(300, 300), kMousePointerId);  // mouse hover, no button
    ui.Drag(P(700, 300), kMousePointerId);
    // x = 1100 is to the right of b and over nothing, so b exits and no other object enters.
    ui.Drag(P(1100, 300), kMousePointerId);
    EXPECT_EQ(Take(), (Log{"a:enter-1", "a:exit-1", "b:enter-1", "b:exit-1"}));

    ui.PointerDown(P(300, 300), 2);
    ui.Drag(P(700, 300), 2);  // exit comes before the drag of the same move
    ui.PointerUp(2);
    // A finger has no hover before it lands, so its enter comes just before the down. While it
    // drags, enter and exit follow the object under it, yet drag, up and end stay with a. The lift
    // over b gives a no click, and b's exit comes last because the finger is gone.
    EXPECT_EQ(Take(), (Log{"a:enter2", "a:down2", "a:exit2", "b:enter2", "a:begin2", "a:drag2",
                           "a:up2", "a:end2", "b:exit2"}));
}

TEST_F(PointerEvents, EventsBubbleToTheNearestParentThatListens) {
    // The icon has an image to be hit but no listener, so the press lands on it and climbs to a.
    GameObject* icon = scene.Box("icon", {0, 0}, {50, 50}, a);
    Part<UiRect>(icon).SetAnchor({0.5f, 0.5f});
    EXPECT_TRUE(scene.driver.Click("icon"));
    EXPECT_EQ(Take(), (Log{"a:down0", "a:up0", "a:click0"}));

    // A parent with only a click listener gets the click; the child's down listener the rest.
    Recorded(icon);
    Part<Recorder>(a).SetEnabled(false);
    class ClickOnly final : public ComponentOf<ClickOnly>, public PointerClickListener {
    public:
        int* clicks = nullptr;
        void OnPointerClick(const PointerEvent&) override { ++*clicks; }
    };
    int clicks = 0;
    a->Add<ClickOnly>()->clicks = &clicks;
    // Now both Recorders are off, so the click passes the icon's and reaches ClickOnly on a. The
    // log staying empty shows that disabled listeners are skipped rather than stopping the climb.
    Part<Recorder>(icon).SetEnabled(false);
    EXPECT_TRUE(scene.driver.Click("icon"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Take().empty()) << "disabled listeners hear nothing";
}

TEST_F(PointerEvents, HandlerThatHidesItsObjectStopsFurtherEvents) {
    GameObject* c = scene.Box("c", {300, 700}, {200, 200});
    // The Button has to be added before the Recorder. Its handler then runs first in the click and
    // hides the object, which cuts off the Recorder behind it; added the other way round, the log
    // would also hold a click.
    c->Add<Button>()->onClick.AddListener([c] { c->SetActive(false); });
    Recorded(c);
    scene.driver.PointerDown(P(300, 700), 0);
    scene.driver.PointerUp(0);
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(Take(), (Log{"c:down0", "c:up0"})) << "the recorder after the button hears no click";
    // With c hidden, nothing lies at this point: a ends at y = 400 and the press is at 700.
    scene.driver.PointerDown(P(300, 700), 0);
    scene.driver.PointerUp(0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerEvents, AListUnderAButtonTakesThePressAfterTheThresholdAndDropsTheClick) {
    // The list shows x 400..800 of a content 1200 wide, so there are 800 units to scroll. Neither
    // list nor content has an image; the press hits the item's image, and the drag finds the
    // ScrollList by climbing from there.
    GameObject* list = scene.Box("list", {600, 600}, {400, 100}, nullptr, false);
    ScrollList* scroll = list->Add<ScrollList>();
    GameObject* content = scene.Box("content", {0, 0}, {1200, 100}, list, false);
    Part<UiRect>(content).SetAnchor({0, 0.5f});
    Part<UiRect>(content).pivot = {0, 0.5f};
    scroll->content = content->Get<UiRect>();
    GameObject* item = scene.Box("item", {100, 50}, {150, 80}, content);
    item->Add<PressRecorder>()->log = &log;
    Part<UiRect>(item).SetAnchor({0, 0});
    int clicks = 0;
    item->Add<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    // A small wobble stays a click.
    scene.driver.PointerDown(scene.Screen({500, 600}), 0);
    // The 4 is in pixels, added after the conversion, and is below the 10 pixel threshold, so the
    // item keeps its press.
    scene.driver.Drag(scene.Screen({500, 600}) + glm::vec2(4, 0), 0);
    scene.driver.PointerUp(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Take(), (Log{"item:down0", "item:up0", "item:click0"}));
    EXPECT_NEAR(scroll->HorizontalPosition(), 0.0f, 1e-5f);

    // A real drag scrolls the list: the item lets go and is not clicked.
    scene.driver.PointerDown(scene.Screen({500, 600}), 0);
    // The item reaches 50 pixels to either side of the press, so after 30 pixels the pointer is
    // still over it. The click is lost because the list took the press, not because the pointer
    // left.
    scene.driver.Drag(scene.Screen({500, 600}) - glm::vec2(30, 0), 0);
    scene.driver.PointerUp(0);
    EXPECT_EQ(clicks, 1);
    // The item still gets an up, so whatever it began on down can be undone, but no click follows.
    EXPECT_EQ(Take(), (Log{"item:down0", "item:up0"}));
    EXPECT_GT(scroll->HorizontalPosition(), 0.0f);
}

TEST_F(PointerEvents, RawSdlInputReachesWidgetsThroughTheFrameSnapshot) {
    // 1280 x 720 screen; SDL's y runs down.
    const glm::vec2 topLeftA{P(300, 300).x, 720 - P(300, 300).y};
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The cast drops any fraction, which does no harm here: the point is at pixel 200 and the box
    // spans about 133 to 267.
    down.button.x = static_cast<int>(topLeftA.x);
    down.button.y = static_cast<int>(topLeftA.y);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    // Injecting only queues the event; the frame step is what gathers it into the Input snapshot
    // and sends it to the widgets.
    scene.driver.InjectSdl(down);
    EXPECT_TRUE(Take().empty()) << "nothing before the frame gathers it";
    scene.frames.Step();
    const Input& input = scene.ui.GetInput();
    // Pressed is tied to the frame of the down, while held lasts until the release. The same Input
    // reference is read again after the next step.
    EXPECT_TRUE(input.PrimaryPressed());
    EXPECT_TRUE(input.PrimaryHeld());
    EXPECT_TRUE(scene.ui.IsPointerOverUi());
    scene.driver.InjectSdl(up);
    scene.frames.Step();
    EXPECT_TRUE(input.PrimaryReleased());
    EXPECT_FALSE(input.PrimaryHeld());
    EXPECT_EQ(Take(), (Log{"a:down-1", "a:up-1", "a:click-1"}));

    // A touch: normalised SDL coordinates, a down and a lift inside one frame.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    // The log below shows this finger as pointer 0, so handlers see the engine's own small ids and
    // not SDL's.
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = P(700, 300).x / 1280.0f;
    // SDL gives touches as fractions of the window with y running down: pixel y 200 from the
    // bottom becomes 1 - 200 / 720, about 0.722.
    finger.tfinger.y = 1.0f - P(700, 300).y / 720.0f;
    scene.driver.InjectSdl(finger);
    finger.type = SDL_FINGERUP;
    // Both events wait for the same step and are delivered in order, so a tap shorter than a frame
    // still clicks.
    scene.driver.InjectSdl(finger);
    scene.frames.Step();
    EXPECT_EQ(Take(), (Log{"b:down0", "b:up0", "b:click0"}));
}

TEST_F(PointerEvents, TheRightMouseButtonNeverReachesWidgets) {
    int clicks = 0;
    GameObject* button = scene.Box("button", {300, 600}, {200, 100});
    button->Add<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    const glm::vec2 over = P(300, 600);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = static_cast<int>(over.x);
    right.button.y = static_cast<int>(720 - over.y);
    scene.driver.InjectSdl(right);
    scene.frames.Step();
    EXPECT_FALSE(scene.ui.IsPressed(kMouseRightPointerId));
    right.type = SDL_MOUSEBUTTONUP;
    scene.driver.InjectSdl(right);
    scene.frames.Step();
    // Pushed straight to the UI as well: still nothing.
    scene.ui.Dispatch({kMouseRightPointerId, PointerPhase::Down, P(300, 300)});
    // These two go to a point over a, whose Recorder would log a down, up or click, so the empty
    // log covers more than the button's own click count.
    scene.ui.Dispatch({kMouseRightPointerId, PointerPhase::Up, P(300, 300)});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Take().empty());

    // The left button on the same spot still clicks.
    right.button.button = SDL_BUTTON_LEFT;
    right.type = SDL_MOUSEBUTTONDOWN;
    scene.driver.InjectSdl(right);
    right.type = SDL_MOUSEBUTTONUP;
    scene.driver.InjectSdl(right);
    scene.frames.Step();
    EXPECT_EQ(clicks, 1);
}

// The drag threshold: a drag of the down target's own object starts at the first pixel; a drag
// that takes the press from another target (a list under a button) waits for dragThreshold
// pixels, 10 by default, as PointerEvents.h says.
TEST_F(PointerEvents, TheDragThresholdAppliesOnlyWhenADragTakesThePressFromAnotherTarget) {
    EXPECT_EQ(scene.ui.dragThreshold, 10.0f);
    scene.driver.PointerDown(P(300, 300), 0);
    // Box a hears both the press and the drag, so no press changes hands and one pixel is enough.
    scene.driver.Drag(P(300, 300) + glm::vec2(1, 0), 0);
    scene.driver.PointerUp(0);
    Log own = Take();
    EXPECT_NE(std::find(own.begin(), own.end(), "a:begin0"), own.end()) << "own target: at once";

    GameObject* list = scene.Box("list", {600, 600}, {400, 100}, nullptr, false);
    ScrollList* scroll = list->Add<ScrollList>();
    GameObject* content = scene.Box("content", {0, 0}, {1200, 100}, list, false);
    Part<UiRect>(content).SetAnchor({0, 0.5f});
    Part<UiRect>(content).pivot = {0, 0.5f};
    scroll->content = content->Get<UiRect>();
    GameObject* item = scene.Box("item", {100, 50}, {150, 80}, content);
    Part<UiRect>(item).SetAnchor({0, 0});
    item->Add<PressRecorder>()->log = &log;
    // The two distances lie on either side of the threshold of 10; exactly 10 is not tried.
    for (const float travel : {9.0f, 11.0f}) {
        SCOPED_TRACE(travel);
        scene.driver.PointerDown(P(500, 600), 0);
        // Has to stop the test on failure: a null target here would read as "taken" further down.
        ASSERT_EQ(scene.ui.PressTarget(0), item);
        scene.driver.Drag(P(500, 600) - glm::vec2(travel, 0), 0);
        // The target turns null once the list has the press. It must be read before PointerUp,
        // because the release ends the press as well.
        const bool taken = scene.ui.PressTarget(0) == nullptr;
        scene.driver.PointerUp(0);
        Take();
        EXPECT_EQ(taken, travel > scene.ui.dragThreshold);
    }
}

}  // namespace
}  // namespace engine::test
