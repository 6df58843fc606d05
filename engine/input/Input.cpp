/*
 * Collects SDL events in a queue between frames and turns them into one steady snapshot per frame.
 * HandleEvent filters and converts events, and the Push methods store them without touching the
 * snapshot. Gather, hooked into the engine's gatherInput slot, clears the last frame's edges,
 * applies the queue in arrival order and then runs the listeners. The query methods read only what
 * Gather left, so their answers stay the same until the next one. Finger ids are the exception to
 * the queue: they are assigned and released as events arrive.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Writes key only when it returns true, so the caller must check the result before using it.
// Scancodes name physical key positions, so W, A, S and D keep their places on other keyboard
// layouts.
bool KeyOf(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_LSHIFT:
            key = Key::LeftShift;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_RETURN:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            key = Key::Backspace;
            return true;
        default:
            return false;
    }
}

}  // namespace

Input& Input::Of(Engine& engine) {
    if (Input* input = engine.Service<Input>()) return *input;
    return engine.SetService(std::make_unique<Input>(engine));
}

Input::Input(Engine& engine) : engine_(engine) {
    std::function<void()> previous = engine_.Slots().gatherInput;
    // The lambda captures this, so the Input has to stay alive for as long as the engine may call
    // the slot.
    engine_.Slots().gatherInput = [this, previous] {
        if (previous) previous();
        Gather();
    };
}

glm::vec2 Input::ScreenSize() const {
    // Both sides must be above 0; a size with one side at 0 counts as not set.
    if (screenSize_.x > 0.0f && screenSize_.y > 0.0f) return screenSize_;
    if (const Platform* platform = engine_.Service<Platform>()) {
        return {static_cast<float>(platform->screenWidth),
                static_cast<float>(platform->screenHeight)};
    }
    return {1920.0f, 1080.0f};
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can report a touch a second time as a mouse event. Letting it through would make
            // one finger act as two pointers.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
                return;
            PushPointer(
                event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                event.button.button == SDL_BUTTON_LEFT ? kMousePointerId : kMouseRightPointerId,
                FromSdlMouse(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            const glm::vec2 at = FromSdlMouse(event.motion.x, event.motion.y);
            PushPointer(PointerPhase::Move, kMousePointerId, at);
            // Applied only while the right button is held (see ApplyPointer).
            PushPointer(PointerPhase::Move, kMouseRightPointerId, at);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float notches = static_cast<float>(event.wheel.y);
            // With a flipped direction SDL reports the opposite sign, so it is turned back to keep
            // away from the user positive.
            PushWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const bool landing = event.type == SDL_FINGERDOWN;
            const int id = TouchIdFor(event.tfinger.fingerId, landing);
            if (id < 0) return;  // motion or lift of a finger we never saw land
            const glm::vec2 size = ScreenSize();
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // screen size and need no window point scaling. On 1920 x 1080, (0.5, 0.25) becomes
            // (960, 270) from the top and (960, 810) after the flip.
            const glm::vec2 at = FromSdl(event.tfinger.x * size.x, event.tfinger.y * size.y);
            const PointerPhase phase = landing                      ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            PushPointer(phase, id, at);
            // The queued Up already carries the id, so the id can be freed now. A finger that
            // lands next may take it, and its Down is queued behind this Up.
            if (phase == PointerPhase::Up) fingerIds_.erase(event.tfinger.fingerId);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Focus loss clears held, so a repeat arriving after it would otherwise count as a new
            // press in Gather.
            if (event.key.repeat != 0) return;
            Key key;
            if (KeyOf(event.key.keysym.scancode, key)) PushKey(key, event.type == SDL_KEYDOWN);
            return;
        }
        case SDL_TEXTINPUT:
            PushText(event.text.text);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PushFocusLost();
            return;
        default:
            return;
    }
}

// Scaling comes before the flip because FromSdl works in pixels. With a 960 x 540 window and a
// 1920 x 1080 screen, (100, 50) becomes (200, 100) and then (200, 980).
glm::vec2 Input::FromSdlMouse(int x, int y) const {
    glm::vec2 point{static_cast<float>(x), static_cast<float>(y)};
    if (windowPoints_.x > 0.0f && windowPoints_.y > 0.0f) point *= ScreenSize() / windowPoints_;
    return FromSdl(point.x, point.y);
}

// Returns the id a finger already has, or the lowest free one when it lands: with 0 and 2 taken,
// the new finger gets 1. The -1 for an unknown finger equals kMousePointerId, so callers must drop
// it rather than push it.
int Input::TouchIdFor(SDL_FingerID finger, bool landing) {
    if (auto it = fingerIds_.find(finger); it != fingerIds_.end()) return it->second;
    if (!landing) return -1;
    int id = 0;
    for (;; ++id) {
        const bool taken = std::any_of(fingerIds_.begin(), fingerIds_.end(),
                                       [id](const auto& entry) { return entry.second == id; });
        if (!taken) break;
    }
    fingerIds_[finger] = id;
    return id;
}

void Input::PushPointer(PointerPhase phase, int pointerId, glm::vec2 position) {
    Raw raw{Raw::Kind::Pointer};
    raw.pointer = {pointerId, phase, position};
    queue_.push_back(std::move(raw));
}

void Input::PushKey(Key key, bool down) {
    Raw raw{Raw::Kind::Key};
    raw.key = key;
    raw.down = down;
    queue_.push_back(std::move(raw));
}

void Input::PushText(std::string utf8) {
    Raw raw{Raw::Kind::Text};
    raw.text = std::move(utf8);
    queue_.push_back(std::move(raw));
}

void Input::PushWheel(float notches) {
    Raw raw{Raw::Kind::Wheel};
    raw.wheel = notches;
    queue_.push_back(std::move(raw));
}

void Input::PushFocusLost() {
    queue_.push_back(Raw{Raw::Kind::FocusLost});
    // Fingers still on the screen lose their ids at once, so their later motion and lift are
    // ignored until they land again. A new landing may reuse id 0, but its Down is queued after
    // the focus loss and so follows the Cancel.
    fingerIds_.clear();
}

void Input::AddGatherListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

// Finds the pointer's state or adds one. The reference points into pointers_, so it holds only
// until the vector next changes.
PointerState& Input::StateOf(int pointerId) {
    for (PointerState& state : pointers_) {
        if (state.pointerId == pointerId) return state;
    }
    PointerState state;
    state.pointerId = pointerId;
    state.isTouch = pointerId >= 0;
    pointers_.push_back(state);
    std::sort(pointers_.begin(), pointers_.end(), [](const PointerState& a, const PointerState& b) {
        return a.pointerId < b.pointerId;
    });
    // Sorting moves the states around, so the new one has to be looked up again.
    for (PointerState& found : pointers_) {
        if (found.pointerId == pointerId) return found;
    }
    return pointers_.front();  // not reached
}

// Updates one pointer's state and records the sample for this frame. The mouse may move without a
// button held, which is how hovering reaches the snapshot. A Down and an Up in the same frame
// leave held false with both frame flags set, so a quick tap is still seen.
void Input::ApplyPointer(const PointerSample& sample) {
    if (sample.pointerId != kMousePointerId && sample.phase != PointerPhase::Down) {
        // Touches and the right button exist only from their down on.
        const PointerState* known = Pointer(sample.pointerId);
        if (known == nullptr || !known->held) return;
    }
    PointerState& state = StateOf(sample.pointerId);
    switch (sample.phase) {
        case PointerPhase::Down:
            if (state.held) {
                // A second down without an up (a lost event): the first press ends here.
                samples_.push_back({sample.pointerId, PointerPhase::Up, state.position});
            }
            state.held = true;
            state.pressedThisFrame = true;
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // Only the mouse gets this far without being held, as the check at the top stops the
            // others. Its stray Up leaves no sample and does not change the position.
            if (!state.held) return;  // an up without a down means nothing
            state.held = false;
            state.releasedThisFrame = true;
            break;
    }
    state.position = sample.position;
    samples_.push_back(sample);
}

void Input::Gather() {
    samples_.clear();
    text_.clear();
    wheel_ = 0.0f;
    // A lifted touch stays for the frame of its release so that releasedThisFrame can be read, and
    // goes here one Gather later. The mouse is kept, so its last position stays known.
    std::erase_if(pointers_, [](const PointerState& state) {
        return state.pointerId != kMousePointerId && !state.held;  // lifted last frame
    });
    for (PointerState& state : pointers_) {
        state.pressedThisFrame = false;
        state.releasedThisFrame = false;
    }
    for (KeyState& key : keys_) {
        key.pressed = false;
        key.released = false;
    }

    std::vector<Raw> queue;
    // Taking the whole queue leaves queue_ empty, so input that a listener pushes further down
    // waits for the next Gather.
    queue.swap(queue_);
    for (Raw& raw : queue) {
        switch (raw.kind) {
            case Raw::Kind::Pointer:
                ApplyPointer(raw.pointer);
                break;
            case Raw::Kind::Key: {
                KeyState& key = keys_[Index(raw.key)];
                // Edges come from comparing with held, so a repeated down is no new press. A key
                // that goes down and up within one frame reads pressed and released, but not held.
                if (raw.down && !key.held) key.pressed = true;
                if (!raw.down && key.held) key.released = true;
                key.held = raw.down;
                break;
            }
            case Raw::Kind::Text:
                text_ += raw.text;
                break;
            case Raw::Kind::Wheel:
                wheel_ += raw.wheel;
                break;
            case Raw::Kind::FocusLost: {
                // The ids are copied first so that the loop does not walk pointers_ while
                // ApplyPointer works on its states. Each Cancel is sent at the pointer's last
                // known position.
                std::vector<int> held;
                for (const PointerState& state : pointers_) {
                    if (state.held) held.push_back(state.pointerId);
                }
                for (int id : held) {
                    ApplyPointer({id, PointerPhase::Cancel, StateOf(id).position});
                }
                for (KeyState& key : keys_) {
                    if (key.held) key.released = true;
                    key.held = false;
                }
                break;
            }
        }
    }
    // Listeners run last, when the snapshot is complete.
    for (const auto& listener : listeners_)
        listener();
}

// The result points into pointers_, so use it within the frame and do not keep it across a Gather.
const PointerState* Input::Pointer(int pointerId) const {
    for (const PointerState& state : pointers_) {
        if (state.pointerId == pointerId) return &state;
    }
    return nullptr;
}

int Input::TouchCount() const {
    return static_cast<int>(
        std::count_if(pointers_.begin(), pointers_.end(),
                      [](const PointerState& s) { return s.isTouch && s.held; }));
}

namespace {
const PointerState* Primary(const std::vector<PointerState>& pointers) {
    // The first touch when a finger is down or just lifted, else the mouse.
    const PointerState* mouse = nullptr;
    // pointers is ordered by id, so the first touch met has the lowest id. If touch 0 lifts while
    // touch 1 is held, touch 0 stays primary for that frame and touch 1 follows in the next. The
    // right button matches neither branch.
    for (const PointerState& state : pointers) {
        if (state.pointerId == kMousePointerId) {
            mouse = &state;
        } else if (state.isTouch && (state.held || state.releasedThisFrame)) {
            return &state;
        }
    }
    return mouse;
}
}  // namespace

bool Input::PrimaryHeld() const {
    const PointerState* state = Primary(pointers_);
    return state != nullptr && state->held;
}

bool Input::PrimaryPressed() const {
    const PointerState* state = Primary(pointers_);
    return state != nullptr && state->pressedThisFrame;
}

bool Input::PrimaryReleased() const {
    const PointerState* state = Primary(pointers_);
    return state != nullptr && state->releasedThisFrame;
}

// With no touch and no mouse state yet this gives (0, 0), the bottom-left corner, which cannot be
// told from a real position there.
glm::vec2 Input::PrimaryPosition() const {
    const PointerState* state = Primary(pointers_);
    return state != nullptr ? state->position : glm::vec2(0.0f);
}

float Input::Axis(std::string_view name) const {
    // Two keys for the same direction count once, so D with Right gives 1, not 2.
    auto pair = [this](Key plus, Key plusAlt, Key minus, Key minusAlt) {
        float value = 0.0f;
        if (KeyHeld(plus) || KeyHeld(plusAlt)) value += 1.0f;
        if (KeyHeld(minus) || KeyHeld(minusAlt)) value -= 1.0f;
        return value;
    };
    if (name == "Horizontal") return pair(Key::D, Key::Right, Key::A, Key::Left);
    if (name == "Vertical") return pair(Key::W, Key::Up, Key::S, Key::Down);
    // One flag serves all names: after the first unknown axis, other unknown names read 0 without
    // a warning.
    if (!warnedAxis_) {
        warnedAxis_ = true;
        Log::Warning("Input: unknown axis " + std::string(name));
    }
    return 0.0f;
}

}  // namespace engine
