#pragma once
// Input: the frame's snapshot of pointers (mouse and touches) and keys. The app hands every SDL
// event to HandleEvent between frames (tests push events or samples directly); at the start of
// each frame (Engine::Slots().gatherInput) the queued events are applied in order, and for the
// rest of that frame game code and the UI read the snapshot: pointer samples in the order they
// happened, pointer states, keys held / pressed / released, the axes "Horizontal" and "Vertical".
//
// Screen points here are pixels with the origin at the bottom-left corner and +y up, the space
// the UI lays out in. SDL's top-left coordinates are flipped on the way in; code that needs the
// renderer's top-left points (camera rays) converts with ToTopLeft.
//
// Pointer ids: the mouse (left button) is kMousePointerId (-1); touches get 0, 1, 2... (the
// lowest free id when a finger lands, released when it lifts). The right mouse button is a
// pointer of its own, kMouseRightPointerId (-2): known only while held (it moves with the mouse
// then), never the primary pointer, and the UI does not dispatch it (camera drags only).
// The mouse wheel gives a per-frame value: notches scrolled away from the user (negative
// toward), summed over the frame.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

inline constexpr int kMousePointerId = -1;
inline constexpr int kMouseRightPointerId = -2;

enum class Key : std::uint8_t {
    Space,
    W,
    A,
    S,
    D,
    Escape,
    LeftShift,
    Left,
    Right,
    Up,
    Down,
    Return,
    Backspace,
    Count
};

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

/// One pointer happening, in the order it arrived.
struct PointerSample {
    int pointerId = kMousePointerId;
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 position{0.0f};  ///< bottom-left origin, +y up, pixels
};

struct PointerState {
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f};
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isTouch = false;
};

class Input {
public:
    /// The input of `engine`, made on first use; it takes the engine's gatherInput slot (a slot
    /// already set there is kept and called first).
    static Input& Of(Engine& engine);
    explicit Input(Engine& engine);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- screen ---------------------------------------------------------------------------
    /// The drawable size pointers are measured in. Until set: the Platform service's screen
    /// size when there is one, else 1920 x 1080.
    glm::vec2 ScreenSize() const;
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    /// The window's size in SDL's window points, when it differs from the drawable size in
    /// pixels (high-density displays): mouse positions are scaled from points to pixels.
    void SetWindowPointSize(glm::vec2 points) { windowPoints_ = points; }
    /// Converts between this module's bottom-left points and top-left points (the renderer's).
    glm::vec2 ToTopLeft(glm::vec2 point) const { return {point.x, ScreenSize().y - point.y}; }
    glm::vec2 FromTopLeft(glm::vec2 point) const { return ToTopLeft(point); }

    // --- feeding (applied at the next Gather) -----------------------------------------------
    /// Mouse buttons and motion, touches, keys, text and focus loss; other events are ignored.
    /// Mouse events SDL makes up from touches (and the reverse) are dropped.
    void HandleEvent(const SDL_Event& event);
    void PushPointer(PointerPhase phase, int pointerId, glm::vec2 position);
    void PushKey(Key key, bool down);
    void PushText(std::string utf8);
    /// Wheel notches, away from the user positive.
    void PushWheel(float notches);
    /// Cancels every held pointer and releases every key (the window lost focus).
    void PushFocusLost();

    /// Applies the queued input: the new frame's snapshot. Called from the frame's gatherInput
    /// slot; then the gather listeners run (the UI dispatches its pointer events there).
    void Gather();
    /// Runs after every Gather, in the order added.
    void AddGatherListener(std::function<void()> listener);

    // --- this frame's snapshot -------------------------------------------------------------
    const std::vector<PointerSample>& Samples() const { return samples_; }
    /// Pointers known this frame: held ones, ones released this frame, and the mouse once it
    /// has moved. Ordered by id: right mouse button, mouse, then touches.
    const std::vector<PointerState>& Pointers() const { return pointers_; }
    const PointerState* Pointer(int pointerId) const;
    int TouchCount() const;  ///< touches held now

    /// The primary pointer is the mouse or the first touch: held now, pressed this frame,
    /// released this frame; its position (the last one known).
    bool PrimaryHeld() const;
    bool PrimaryPressed() const;
    bool PrimaryReleased() const;
    glm::vec2 PrimaryPosition() const;

    bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
    bool KeyPressed(Key key) const { return keys_[Index(key)].pressed; }
    bool KeyReleased(Key key) const { return keys_[Index(key)].released; }
    /// "Horizontal": D or Right = +1, A or Left = -1; "Vertical": W or Up = +1, S or Down = -1;
    /// both held = 0. Raw values, no smoothing. An unknown name reads 0 (warned once).
    float Axis(std::string_view name) const;
    /// Text typed this frame (UTF-8).
    const std::string& TextThisFrame() const { return text_; }
    /// Wheel notches scrolled this frame (see PushWheel); 0 when the wheel did not turn.
    float WheelThisFrame() const { return wheel_; }

private:
    struct KeyState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    struct Raw {
        enum class Kind : std::uint8_t { Pointer, Key, Text, FocusLost, Wheel } kind;
        PointerSample pointer{};
        Key key = Key::Space;
        bool down = false;
        float wheel = 0.0f;
        std::string text{};
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    PointerState& StateOf(int pointerId);
    void ApplyPointer(const PointerSample& sample);
    int TouchIdFor(SDL_FingerID finger, bool landing);
    /// SDL pixel coordinates (top-left origin) as a bottom-left screen point.
    glm::vec2 FromSdl(float x, float y) const { return {x, ScreenSize().y - y}; }
    /// SDL mouse coordinates, in window points.
    glm::vec2 FromSdlMouse(int x, int y) const;

    Engine& engine_;
    glm::vec2 screenSize_{0.0f};
    glm::vec2 windowPoints_{0.0f};
    std::vector<Raw> queue_;
    std::vector<PointerSample> samples_;
    std::vector<PointerState> pointers_;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    std::string text_;
    float wheel_ = 0.0f;
    std::unordered_map<SDL_FingerID, int> fingerIds_;
    std::vector<std::function<void()>> listeners_;
    mutable bool warnedAxis_ = false;
};

}  // namespace engine
