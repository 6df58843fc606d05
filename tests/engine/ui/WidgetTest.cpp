// The controls' own rules: buttons and interactable, toggles and their groups, sliders and their
// range, scroll positions, fills, the drop-down list, text input, and copies of widget templates.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

// Puts each control into a UiScene, acts on it through the scene's driver or by direct calls, and
// then checks both the control's state and the events its listeners recorded. Listeners append to
// local vectors, so a test can prove the order of events and also that no event fired. Most
// controls have separate paths for a change from code and a change by pointer or keys, and the
// tests exercise both where they differ. Text and key input is checked after a frame step.
TEST(ButtonTest, ClicksRunListenersOnlyWhileInteractable) {
    UiScene scene;
    Button* button = scene.Box("startBtn", {300, 300}, {200, 80})->Add<Button>();
    std::vector<int> calls;
    button->onClick.AddListener([&calls] { calls.push_back(1); });
    // The returned id is the handle for RemoveListener; it lets the test drop the second listener
    // and keep the first.
    const int second = button->onClick.AddListener([&calls] { calls.push_back(2); });

    EXPECT_TRUE(scene.driver.Click("startBtn"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "in the order added";
    button->onClick.RemoveListener(second);
    button->interactable = false;
    EXPECT_TRUE(scene.driver.Click("startBtn")) << "a locked button is still hit";
    // Press reports whether the listeners ran, while the driver's Click above reports only that
    // the button was hit, so the two differ on a locked button.
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    EXPECT_TRUE(scene.driver.Click("startBtn"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_FLOAT_EQ(button->CurrentTint().a, 1.0f);
    button->interactable = false;
    EXPECT_LT(Part<UiImage>(&button->Object()).DrawColor().a, 1.0f)
        << "a locked button draws faded";
}

// Fixture with three toggles in one group, spaced 300 units apart, each with its own checkmark
// child. Every change is logged as text such as "modeToggle_2 on" into one shared list, so a test
// can compare the order of events across different toggles.
class ToggleGroupTest : public ::testing::Test {
protected:
    ToggleGroupTest() {
        group = scene.engine.CreateObject("modes", scene.canvas)->Add<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "modeToggle_" + std::to_string(i + 1);
            GameObject* object = scene.Box(name, {200.0f + 300.0f * i, 500}, {200, 80});
            Toggle* toggle = object->Add<Toggle>();
            toggle->group = group;
            toggle->checkmark = scene.Box(name + "_on", {0, 0}, {20, 20}, object);
            // The name is captured by copy because the loop's string no longer exists when the
            // event fires.
            toggle->onValueChanged.AddListener(
                [this, name](bool on) { events.push_back(name + (on ? " on" : " off")); });
            toggles.push_back(toggle);
        }
    }
    UiScene scene;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOthersOffBeforeItsOwnEvent) {
    EXPECT_TRUE(scene.driver.SetToggle("modeToggle_1", true));
    EXPECT_TRUE(scene.driver.SetToggle("modeToggle_2", true));
    EXPECT_EQ(events,
              (std::vector<std::string>{"modeToggle_1 on", "modeToggle_1 off", "modeToggle_2 on"}));
    EXPECT_FALSE(toggles[0]->checkmark->ActiveSelf());
    EXPECT_TRUE(toggles[1]->checkmark->ActiveSelf());
    EXPECT_EQ(group->FirstOn(), toggles[1]);

    events.clear();
    // The driver returns false because the toggle did not end up in the state asked for: with
    // allowSwitchOff unset, the group refuses to lose its last active member.
    EXPECT_FALSE(scene.driver.SetToggle("modeToggle_2", false)) << scene.driver.LastProblem();
    EXPECT_TRUE(toggles[1]->IsOn()) << "the group keeps one on";
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(events.empty()) << "setting the state it has changes nothing";

    // With switching off allowed, the same request succeeds, fires one event and leaves the group
    // with nothing on.
    group->allowSwitchOff = true;
    EXPECT_TRUE(scene.driver.SetToggle("modeToggle_2", false));
    EXPECT_FALSE(group->AnyOn());
    EXPECT_EQ(events, (std::vector<std::string>{"modeToggle_2 off"}));
}

TEST_F(ToggleGroupTest, SetFromCodeAndWithoutNotifyAndHiddenMembers) {
    toggles[2]->SetIsOn(true);
    // This also turns toggle 3 off silently, so the event list still holds just the entry from the
    // line before.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(events, (std::vector<std::string>{"modeToggle_3 on"}));
    EXPECT_TRUE(toggles[0]->checkmark->ActiveSelf()) << "the mark follows even without events";
    EXPECT_FALSE(toggles[2]->IsOn()) << "the group's rule holds without events too";
    EXPECT_FALSE(toggles[2]->checkmark->ActiveSelf());
    EXPECT_EQ(group->FirstOn(), toggles[0]);
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[0]->IsOn());

    // A hidden member is not part of the group while hidden.
    toggles[2]->Object().SetActive(false);
    // Toggle 3 is on but hidden, so turning toggle 2 on does not reach it and two toggles are on
    // at once. Members counts the two visible ones out of three.
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(group->Members().size(), 2u);
}

TEST(SliderTest, KeepsItsValueInRangeAndReportsOnlyChanges) {
    UiScene scene;
    GameObject* object = scene.Box("slider_3", {960, 300}, {1000, 40});
    Slider* slider = object->Add<Slider>();
    GameObject* fill = scene.Box("Fill", {0, 0}, {0, 0}, object);
    Part<UiRect>(fill).FillParent();
    slider->fillRect = fill->Get<UiRect>();
    slider->SetRange(0, 100);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&values](float v) { values.push_back(v); });

    struct Case {
        float set, expected;
    };
    // The cases share one slider, so each starts from the value the last one left. 150 is clamped
    // to 100, which makes the following 100 no change; five sets therefore give four events.
    const Case cases[] = {{50, 50}, {150, 100}, {100, 100}, {-20, 0}, {33.3f, 33.3f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(values, (std::vector<float>{50, 100, 0, 33.3f})) << "no event for 100 again";
    // The fill's right anchor is the value as a fraction of the range: 33.3 / 100 = 0.333.
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.333f, 1e-4f);

    slider->wholeNumbers = true;
    slider->SetValue(66.6f);
    // Whole numbers are rounded to the nearest, not cut off: 66.6 becomes 67, not 66.
    EXPECT_FLOAT_EQ(slider->Value(), 67.0f);
    slider->SetRange(0, 50);
    EXPECT_FLOAT_EQ(slider->Value(), 50.0f) << "a narrower range pulls the value in";
    // The limits are swapped to 0..10, and the current 50 is then clamped to the new maximum of
    // 10.
    slider->SetRange(10, 0);
    EXPECT_FLOAT_EQ(slider->Max(), 10.0f) << "a reversed range is put in order";
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST(SliderTest, FollowsTheFingerAlongItsWidthUnlessLocked) {
    UiScene scene({1280, 720});
    GameObject* object = scene.Box("slider_1", {960, 300}, {1000, 40});  // 460..1460 units
    Slider* slider = object->Add<Slider>();
    slider->SetRange(0, 100);
    // Turns canvas units into pixels of this 1280-wide screen; the canvas is 1920 units across,
    // and 1280 / 1920 = 2/3.
    const float k = 2.0f / 3.0f;
    // The slider starts at 460, so 710 lies 250 units in; 250 / 1000 of the range 0..100 is 25.
    scene.driver.PointerDown(glm::vec2(710, 300) * k, 0);  // a quarter of the way
    EXPECT_NEAR(slider->Value(), 25.0f, 1e-3f);
    scene.driver.Drag(glm::vec2(2000, 300) * k, 0);  // past the right end
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
    scene.driver.PointerUp(0);

    slider->interactable = false;
    // A press on the left end would set 0 on an unlocked slider, so the value staying at 100 shows
    // the press was ignored.
    scene.driver.PointerDown(glm::vec2(460, 300) * k, 0);
    scene.driver.PointerUp(0);
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
    EXPECT_FALSE(scene.driver.SetSlider("slider_1", 0)) << "locked";
    slider->interactable = true;
    // The driver counts this as success although 100.5 is clamped to the range's end at 100.
    EXPECT_TRUE(scene.driver.SetSlider("slider_1", 100.5f));
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
}

TEST(ScrollListTest, NormalisedPositionsMapToTheContentEnds) {
    UiScene scene;
    GameObject* list = scene.Box("weaponScroll", {960, 540}, {800, 200});
    ScrollList* scroll = list->Add<ScrollList>();
    // The content is 2000 wide in an 800-wide viewport, which leaves 1200 units to scroll.
    GameObject* content = scene.Box("content", {0, 0}, {2000, 200}, list, false);
    UiRect* rect = content->Get<UiRect>();
    // With anchor and pivot both at the left edge, position.x is simply the scroll offset: 0 at
    // the start and -1200 at the far end.
    rect->SetAnchor({0, 0.5f});
    rect->pivot = {0, 0.5f};
    scroll->content = rect;
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&seen](glm::vec2 p) { seen.push_back(p.x); });

    EXPECT_FLOAT_EQ(scroll->HorizontalPosition(), 0.0f);
    scroll->SetHorizontalPosition(1.0f);
    EXPECT_NEAR(rect->ScreenRect().max.x, Part<UiRect>(list).ScreenRect().max.x, 1e-3f);
    scroll->SetHorizontalPosition(0.25f);
    EXPECT_NEAR(rect->position.x, -300.0f, 1e-3f) << "a quarter of the 1200 spare units";
    // Positions outside 0..1 are clamped, and an event still fires here because the value really
    // changes, from 0.25 to 1.
    scroll->SetHorizontalPosition(7.0f);
    EXPECT_FLOAT_EQ(scroll->HorizontalPosition(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.25f, 1.0f}));

    // Dragging past the end stops at the end.
    scene.driver.PointerDown({960, 540}, 0);
    // The content is already at its end, so the 860 units of leftward drag move nothing.
    scene.driver.Drag({100, 540}, 0);
    EXPECT_FLOAT_EQ(scroll->HorizontalPosition(), 1.0f);
    // The move counts from the last pointer position, 100 to 700, so the offset goes from -1200 to
    // -600, half of the spare 1200. Measured from the press at 960, the drag would still point
    // left and the list would stay at its end.
    scene.driver.Drag({700, 540}, 0);
    EXPECT_NEAR(scroll->HorizontalPosition(), 0.5f, 1e-4f);
    scene.driver.PointerUp(0);

    rect->size.x = 500;  // smaller than the viewport
    // Content of 500 in a viewport of 800 has nothing to scroll, so the position reads 0 instead
    // of a fraction of a negative length.
    EXPECT_FLOAT_EQ(scroll->HorizontalPosition(), 0.0f);
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    UiScene scene;
    UiImage* image = scene.Box("loadFill", {960, 100}, {1000, 30})->Get<UiImage>();
    image->fillMethod = FillMethod::Horizontal;
    // Each row holds the amount set and the amount expected back.
    const float cases[][2] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.1f, 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c[0]);
        EXPECT_FLOAT_EQ(image->FillAmount(), c[1]);
    }
}

TEST(DropdownTest, OpensAListOfNamedItemsAndPicksOne) {
    UiScene scene;
    GameObject* object = scene.Box("colours", {400, 800}, {300, 60});
    Dropdown* dropdown = object->Add<Dropdown>();
    dropdown->options = {"红", "绿", "蓝"};
    GameObject* label = scene.Box("caption", {0, 0}, {300, 60}, object, false);
    dropdown->caption = label->Add<Text>();
    // Sets the starting choice without an event and before the listener exists, so the list below
    // records nothing but later picks.
    dropdown->SetValueWithoutNotify(0);
    std::vector<int> picked;
    dropdown->onValueChanged.AddListener([&picked](int v) { picked.push_back(v); });

    EXPECT_TRUE(scene.driver.Click("colours"));
    ASSERT_TRUE(dropdown->IsOpen());
    // List items are objects named by zero-based index and option text, so the third option is
    // "Item 2".
    EXPECT_TRUE(scene.driver.Click("Item 2: 蓝")) << scene.driver.LastProblem();
    EXPECT_FALSE(dropdown->IsOpen());
    // Closing also removes the item objects, so a search by name no longer finds them.
    EXPECT_EQ(scene.engine.FindObject("Item 2: 蓝"), nullptr);
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_EQ(Part<Text>(label).text, "蓝");

    // A click beside the open list closes it and picks nothing.
    EXPECT_TRUE(scene.driver.Click("colours"));
    scene.driver.Tap({1800, 100});
    EXPECT_FALSE(dropdown->IsOpen());
    // With three options the valid values are 0 to 2; setting 9 leaves the value at 2 and fires no
    // event.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 2) << "out of range";
    EXPECT_EQ(picked, (std::vector<int>{2}));
}

TEST(TextInputTest, TypesWhileFocusedWithinItsLimitAndSubmits) {
    UiScene scene;
    GameObject* object = scene.Box("name", {400, 500}, {400, 60});
    TextInput* input = object->Add<TextInput>();
    GameObject* label = scene.Box("nameText", {0, 0}, {400, 60}, object, false);
    input->label = label->Add<Text>();
    input->placeholder = "名字";
    // The limit counts code points, not bytes: "小明ab" is four code points but eight bytes in
    // UTF-8, and it must fit whole.
    input->characterLimit = 4;
    std::vector<std::string> submitted;
    input->onSubmit.AddListener([&submitted](std::string s) { submitted.push_back(s); });
    UiTestDriver& ui = scene.driver;
    Input& keys = scene.ui.GetInput();

    // Text that arrives without focus has to be dropped, not kept for later; otherwise it would
    // turn up in the value once the field is clicked.
    keys.PushText("ignored");
    scene.frames.Step();
    EXPECT_EQ(input->Value(), "") << "not focused";
    ASSERT_TRUE(ui.Click("name"));
    EXPECT_TRUE(scene.ui.WantsTextInput());
    keys.PushText("小明ab");
    keys.PushText("c");  // over the limit of four code points
    scene.frames.Step();
    EXPECT_EQ(input->Value(), "小明ab");
    // The first Backspace removes "b". After the release, the next press removes "a", and the
    // repeated KeyDown without a KeyUp between removes nothing, which leaves "小明".
    ui.KeyDown(Key::Backspace);
    scene.frames.Step();
    ui.KeyUp(Key::Backspace);
    ui.KeyDown(Key::Backspace);
    ui.KeyDown(Key::Backspace);  // held: one press only
    scene.frames.Step();
    EXPECT_EQ(input->Value(), "小明");
    // The release is needed for the next KeyDown to count as a new press.
    ui.KeyUp(Key::Backspace);
    ui.KeyDown(Key::Backspace);
    scene.frames.Step();
    EXPECT_EQ(input->Value(), "小") << "a whole Chinese character goes at once";
    EXPECT_EQ(Part<Text>(label).text, "小");
    // Return sends the current value to onSubmit once and also gives up the focus.
    ui.KeyDown(Key::Return);
    scene.frames.Step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"小"}));
    EXPECT_FALSE(input->IsFocused());

    ASSERT_TRUE(ui.Click("name"));
    ui.Tap({1800, 100});  // a press elsewhere drops the focus
    EXPECT_FALSE(input->IsFocused());
    // An empty value makes the same label show the placeholder; there is no separate placeholder
    // object.
    input->SetValue("");
    EXPECT_EQ(Part<Text>(label).text, "名字");
}

// Builds a counter row as a template, makes two copies and presses the button in one of them. Only
// that copy's count may change, which shows that a listener copied with its button refers to the
// copy's objects and not to the template's.
TEST(WidgetCopyTest, CopiesOfATemplateWireTheirListenersToTheirOwnParts) {
    UiScene scene;
    GameObject* row = scene.engine.CreateTemplate("Row");
    row->Add<UiRect>()->size = {400, 80};
    row->Add<Panel>();
    GameObject* count = scene.engine.CreateObject("count", row);
    count->Add<UiRect>()->FillParent();
    count->Add<Text>()->text = "0";
    GameObject* plus = scene.engine.CreateObject("plus", row);
    plus->Add<UiRect>()->size = {80, 80};
    plus->Add<UiImage>();
    // Held as an ObjectRef so that copying the row can point the captured reference at the copy's
    // own count object.
    const ObjectRef counter = count;
    plus->Add<Button>()->onClick.AddListener([counter] {
        // The reference may be empty and the object may lack a Text; both cases end quietly.
        // std::stoi throws on text that is not a number, which is why the label starts as "0".
        Text* text = counter ? counter->Get<Text>() : nullptr;
        if (text == nullptr) return;
        text->text = std::to_string(std::stoi(text->text) + 1);
    });

    GameObject* first = scene.engine.Instantiate(*row, scene.canvas);
    GameObject* second = scene.engine.Instantiate(*row, scene.canvas);
    Part<UiRect>(second).position = {0, 200};
    EXPECT_EQ(first->Name(), "Row(Clone)");
    // Pressed directly on the component, so the test does not depend on where the rows lie on
    // screen.
    ASSERT_TRUE(Part<Button>(second->FindChild("plus")).Press());
    EXPECT_EQ(Part<Text>(second->FindChild("count")).text, "1");
    EXPECT_EQ(Part<Text>(first->FindChild("count")).text, "0");
    EXPECT_EQ(Part<Text>(count).text, "0") << "the template is untouched";
}

// The open list belongs to one dropdown and must not be shared with a copy. The test closes each
// of the two in turn and checks that the other keeps its own list.
TEST(DropdownTest, ACopyOfAnOpenDropdownIsClosedAndLeavesTheOriginalsList) {
    UiScene scene;
    GameObject* object = scene.Box("colours", {400, 800}, {300, 60});
    Dropdown* dropdown = object->Add<Dropdown>();
    dropdown->options = {"红", "绿"};
    dropdown->Open();
    ASSERT_TRUE(dropdown->IsOpen());
    // Instantiating from a component copies its whole object and returns the matching component on
    // the copy.
    Dropdown* copy = scene.engine.Instantiate(*dropdown, scene.canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsOpen());
    // Closing a copy that never opened must do nothing to the original's list. The frame step
    // afterwards gives a wrongly requested removal time to show.
    copy->Close();
    scene.frames.Step();
    EXPECT_TRUE(dropdown->IsOpen());
    EXPECT_NE(scene.engine.FindObject("Item 1: 绿"), nullptr) << "the original's list is intact";
    copy->Open();
    EXPECT_TRUE(copy->IsOpen());
    dropdown->Close();
    scene.frames.Step();
    EXPECT_TRUE(copy->IsOpen());
}

// A listener's exception is caught for each listener separately: it becomes one error line naming
// the control and its object, and the remaining listeners still run.
TEST(ButtonTest, AThrowingListenerIsLoggedWithItsButtonAndTheNextListenerRuns) {
    UiScene scene;
    GameObject* object = scene.Box("startBtn", {400, 400}, {200, 80});
    Button* button = object->Add<Button>();
    int after = 0;
    button->onClick.AddListener([] { throw std::runtime_error("no save slot"); });
    button->onClick.AddListener([&after] { ++after; });
    // Started just before the click, so the exact comparison below sees no earlier log lines.
    LogCapture capture;
    EXPECT_TRUE(scene.driver.Click("startBtn"));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{"UI listener of Button on 'startBtn' threw: no save slot"}));
    scene.frames.Step(2);
    // The exception must not leave the engine marked as inside a frame; the second click then
    // shows that the button still works.
    EXPECT_FALSE(scene.engine.InFrame());
    EXPECT_TRUE(scene.driver.Click("startBtn"));
    EXPECT_EQ(after, 2);
}

}  // namespace
}  // namespace engine::test
