// The frame's input snapshot from SDL events: keys and axes, touches and their ids, the mouse,
// events SDL makes up, and focus loss.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The repeat flag marks the events a held key keeps sending, which must not count as new presses.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y running down. The default
// device differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Events go in through Send and show up in the snapshot once a frame is stepped. The expected
// positions below all rest on the 1000 x 500 screen set in the constructor.
class InputTest : public ::testing::Test {
protected:
    InputTest() { input.SetScreenSize({1000, 500}); }
    void Send(const SDL_Event& e) { input.HandleEvent(e); }

    Engine engine{{.jobMode = JobMode::Inline}};
    FrameStepper frames{engine};
    // Refers to the engine's own Input, so it has to be declared after the engine.
    Input& input = Input::Of(engine);
};

TEST_F(InputTest, KeyboardAxesCombineTheirKeys) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, letters and arrows mix freely, and two keys for one direction
    // still give 1, not 2, as S with Down shows.
    const Case cases[] = {
        {{}, 0, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
        {{SDL_SCANCODE_W, SDL_SCANCODE_LEFT}, -1, 1},
        {{SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, 1, -1},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode code : c.held)
            Send(KeyEvent(code, true));
        frames.Step();
        EXPECT_EQ(input.Axis("Horizontal"), c.horizontal) << c.held.size() << " keys";
        EXPECT_EQ(input.Axis("Vertical"), c.vertical) << c.held.size() << " keys";
        // Lets go of the keys and steps once more, so the next case starts with none held.
        for (SDL_Scancode code : c.held)
            Send(KeyEvent(code, false));
        frames.Step();
    }
    // A name with no axis behind it reads as zero.
    EXPECT_EQ(input.Axis("Jump"), 0.0f);
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedByFrame) {
    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    Send(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    frames.Step();
    EXPECT_TRUE(input.KeyPressed(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::LeftShift));
    Send(KeyEvent(SDL_SCANCODE_SPACE, true, true));  // key repeat: not a new press
    frames.Step();
    EXPECT_FALSE(input.KeyPressed(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    // Both edges must survive although the key is already up when the frame reads it; comparing
    // only the held state between frames would miss the tap.
    Send(KeyEvent(SDL_SCANCODE_ESCAPE, true));
    Send(KeyEvent(SDL_SCANCODE_ESCAPE, false));  // a tap inside one frame
    frames.Step();
    EXPECT_TRUE(input.KeyPressed(Key::Escape));
    EXPECT_TRUE(input.KeyReleased(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));

    // Once focus is gone the key-up events may never arrive, so keys still down are released here,
    // and LeftShift reports an ordinary release edge.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    frames.Step();
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    EXPECT_TRUE(input.KeyReleased(Key::LeftShift));
}

TEST_F(InputTest, TouchesGetTheLowestFreeIdAndScreenPointsWithYUp) {
    Send(Finger(SDL_FINGERDOWN, 501, 0.1f, 0.2f));
    Send(Finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f));
    frames.Step();
    // Stops the test on a mismatch, because the pointers are dereferenced right after.
    ASSERT_EQ(input.TouchCount(), 2);
    // 0.1 of 1000 is 100, and 500 less 0.2 of 500 is 400.
    EXPECT_EQ(input.Pointer(0)->position, glm::vec2(100, 400)) << "SDL's y runs down";
    EXPECT_EQ(input.Pointer(1)->position, glm::vec2(500, 250));
    EXPECT_EQ(input.PrimaryPosition(), glm::vec2(100, 400));

    Send(Finger(SDL_FINGERUP, 501, 0.1f, 0.2f));
    // Finger 501 lifts earlier in the same frame, so its id is free again by the time this event
    // is handled.
    Send(Finger(SDL_FINGERDOWN, 503, 0.9f, 0.9f));  // takes the freed id 0
    Send(Finger(SDL_FINGERMOTION, 502, 0.6f, 0.5f));
    frames.Step();
    EXPECT_EQ(input.Pointer(0)->position, glm::vec2(900, 50));
    EXPECT_TRUE(input.Pointer(0)->pressedThisFrame);
    EXPECT_EQ(input.Pointer(1)->position, glm::vec2(600, 250));
    // Samples keep the order of the events, even when the Up and the Down of one id belong to
    // different fingers.
    const auto& samples = input.Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].phase, PointerPhase::Up);
    EXPECT_EQ(samples[1].phase, PointerPhase::Down);
    EXPECT_EQ(samples[2].phase, PointerPhase::Move);

    Send(Finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f));  // never landed: ignored
    frames.Step();
    EXPECT_TRUE(input.Samples().empty());
}

TEST_F(InputTest, MouseIsThePrimaryPointerAndMadeUpEventsAreDropped) {
    // The zeroed which field stands for a real mouse, not SDL_TOUCH_MOUSEID.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    Send(press);
    SDL_Event fromTouch = press;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch
    Send(fromTouch);
    Send(
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // a touch copied from the mouse
    SDL_Event middle = press;
    middle.button.button = SDL_BUTTON_MIDDLE;
    Send(middle);
    frames.Step();
    // Four events went in and one sample comes out: both copies and the middle button are dropped.
    // Without that, one press would count twice.
    EXPECT_EQ(input.Samples().size(), 1u);
    EXPECT_TRUE(input.PrimaryPressed());
    EXPECT_EQ(input.PrimaryPosition(), glm::vec2(10, 480));
    EXPECT_EQ(input.TouchCount(), 0);

    // A high-density window: 500 x 250 points over 1000 x 500 pixels.
    input.SetWindowPointSize({500, 250});
    // Mouse events come in window points, two pixels each here: x is 100 * 2 = 200 and y is 500 -
    // 50 * 2 = 400.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    Send(move);
    frames.Step();
    EXPECT_EQ(input.PrimaryPosition(), glm::vec2(200, 400));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    frames.Step();
    // The left button is still down from the first press, so losing focus ends it with a Cancel,
    // not an Up that could pass for a click.
    ASSERT_EQ(input.Samples().size(), 1u);
    EXPECT_EQ(input.Samples()[0].phase, PointerPhase::Cancel) << "a held press is cancelled";
    EXPECT_FALSE(input.PrimaryHeld());
}

TEST_F(InputTest, RightButtonIsASecondMousePointerKnownOnlyWhileHeld) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    Send(move);
    frames.Step();
    EXPECT_EQ(input.Pointer(kMouseRightPointerId), nullptr) << "no right pointer before its press";

    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 10;
    right.button.y = 20;
    Send(right);
    // Only x changes; y stays 20, which is 480 counted from the bottom.
    move.motion.x = 30;
    Send(move);
    frames.Step();
    const PointerState* held = input.Pointer(kMouseRightPointerId);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->held);
    EXPECT_TRUE(held->pressedThisFrame);
    EXPECT_FALSE(held->isTouch);
    EXPECT_EQ(held->position, glm::vec2(30, 480)) << "it moves with the mouse";
    EXPECT_FALSE(input.PrimaryPressed()) << "never the primary pointer";
    EXPECT_FALSE(input.PrimaryHeld());

    right.type = SDL_MOUSEBUTTONUP;
    Send(right);
    frames.Step();
    // The pointer stays readable for the frame of its release, so that callers can see the edge;
    // the next step drops it.
    EXPECT_TRUE(input.Pointer(kMouseRightPointerId)->releasedThisFrame);
    frames.Step();
    EXPECT_EQ(input.Pointer(kMouseRightPointerId), nullptr) << "forgotten after its release";
    EXPECT_NE(input.Pointer(kMousePointerId), nullptr) << "the mouse itself stays known";
}

TEST_F(InputTest, WheelNotchesAddUpOverOneFrameAndResetTheNext) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Send(wheel);
    // Flipped, this notch counts as -1, so the sum is 2 - 1 + 0.5 = 1.5.
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling reports the other sign
    Send(wheel);
    input.PushWheel(0.5f);
    frames.Step();
    EXPECT_FLOAT_EQ(input.WheelThisFrame(), 1.5f);
    frames.Step();
    EXPECT_EQ(input.WheelThisFrame(), 0.0f);
}

TEST_F(InputTest, AnUpWithoutADownAndASecondDownAreMadeConsistent) {
    // Pointer 0 is not down, so this lift yields no sample.
    input.PushPointer(PointerPhase::Up, 0, {5, 5});
    frames.Step();
    EXPECT_TRUE(input.Samples().empty());
    input.PushPointer(PointerPhase::Down, 0, {5, 5});
    input.PushPointer(PointerPhase::Down, 0, {8, 8});  // the lift was lost
    frames.Step();
    // The second Down first closes the old press with an Up at its last position, (5, 5), giving
    // Down, Up, Down. Each press thus gets its own end, and the pointer finishes held.
    ASSERT_EQ(input.Samples().size(), 3u);
    EXPECT_EQ(input.Samples()[1].phase, PointerPhase::Up);
    EXPECT_EQ(input.Samples()[1].position, glm::vec2(5, 5));
    EXPECT_TRUE(input.Pointer(0)->held);
}

TEST(InputSlot, KeepsAGatherHookSetBeforeIt) {
    Engine engine({.jobMode = JobMode::Inline});
    std::vector<std::string> order;
    // Set before Input::Of, which fills the same slot. The earlier hook must be kept and must run
    // ahead of the listeners added later.
    engine.Slots().gatherInput = [&order] { order.push_back("app"); };
    Input& input = Input::Of(engine);
    input.AddGatherListener([&order] { order.push_back("ui"); });
    FrameStepper(engine).Step();
    EXPECT_EQ(order, (std::vector<std::string>{"app", "ui"}));
}

TEST_F(InputTest, PressedAndReleasedThisFrameLastOneFrame) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    Send(press);
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    frames.Step();
    EXPECT_TRUE(input.PrimaryPressed());
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(input.Pointers().empty());
    for (const PointerState& state : input.Pointers())
        EXPECT_TRUE(state.pressedThisFrame) << state.pointerId;
    frames.Step();  // no events: still held, no longer pressed this frame
    EXPECT_FALSE(input.PrimaryPressed());
    EXPECT_TRUE(input.PrimaryHeld());
    for (const PointerState& state : input.Pointers()) {
        EXPECT_FALSE(state.pressedThisFrame) << state.pointerId;
        EXPECT_TRUE(state.held) << state.pointerId;
    }
    // Key edges follow the same rule: the release is seen in the frame that handles it and is gone
    // in the next.
    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    frames.Step();
    Send(KeyEvent(SDL_SCANCODE_SPACE, false));
    frames.Step();
    EXPECT_TRUE(input.KeyReleased(Key::Space));
    frames.Step();
    EXPECT_FALSE(input.KeyReleased(Key::Space));
    EXPECT_FALSE(input.KeyPressed(Key::Space));
}

}  // namespace
}  // namespace engine
