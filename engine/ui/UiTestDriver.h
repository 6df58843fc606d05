#pragma once
// UiTestDriver: a test's finger on the UI. Widgets are found by their object's name (the first
// active object of that name, as FindObject) and pressed at the centre of their rectangle through
// the real hit testing and event rules, at once, without running a frame: what covers a control
// (a mask, a popup) takes the press as it would from a finger. The bool results say whether the
// named control got it; LastProblem() says why not.
//
//   engine::UiTestDriver ui(engine);
//   EXPECT_TRUE(ui.Click("startBtn")) << ui.LastProblem();
//   ui.PointerDown({200, 300}, 1);  ui.Drag({260, 300}, 1);  ui.PointerUp(1);
//   ui.SetToggle("modeToggle_2", true);  ui.SetSlider("slider_3", 100);
//   ui.InjectSdl(event);  // raw input for the next frame's snapshot
//
// Pointer ids default to 0 (the first touch); the mouse is kMousePointerId.

#include <SDL.h>

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

class UiSystem;

class UiTestDriver {
public:
    explicit UiTestDriver(Engine& engine);

    UiSystem& Ui() const { return ui_; }
    /// The first active object called `name`, or null.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* Get(std::string_view name) const {
        GameObject* object = Find(name);
        return object != nullptr ? object->Get<T>() : nullptr;
    }
    /// Centre of the named object's rectangle on the screen; nullopt (and a problem) when the
    /// object is missing or inactive.
    std::optional<glm::vec2> CentreOf(std::string_view name);
    /// Why the last call that returned false failed.
    const std::string& LastProblem() const { return problem_; }

    // --- pressing by name ------------------------------------------------------------------
    /// Down and up at the control's centre. True when the control (or a child of it) was hit.
    bool Click(std::string_view name, int pointerId = 0);
    bool PointerDown(std::string_view name, int pointerId = 0);
    /// Moves a pressed pointer onto the named control's centre.
    bool DragTo(std::string_view name, int pointerId = 0);
    /// Releases a pressed pointer over the named control's centre.
    bool PointerUp(std::string_view name, int pointerId = 0);
    /// Sets a toggle the way a finger would: a click when it must change (a group may refuse).
    /// True when the toggle ends in the wanted state.
    bool SetToggle(std::string_view name, bool on);
    /// Sets an interactable, active slider's value from code (clamped); false otherwise.
    bool SetSlider(std::string_view name, float value);
    /// Presses the named joystick and holds it where it reads `axes`. False (the finger lifted
    /// again) when another pointer owns the stick.
    bool HoldJoystick(std::string_view name, glm::vec2 axes, int pointerId = 0);

    // --- pressing at points (screen points: bottom-left origin, +y up) -----------------------
    void PointerDown(glm::vec2 at, int pointerId = 0);
    void Drag(glm::vec2 to, int pointerId = 0);
    void PointerUp(int pointerId = 0);  ///< where the pointer is
    void PointerUp(glm::vec2 at, int pointerId = 0);
    void Cancel(int pointerId = 0);
    void Tap(glm::vec2 at, int pointerId = 0);
    /// The object hit at a point (null over nothing).
    GameObject* HitAt(glm::vec2 at) const;

    // --- raw input for the next frame --------------------------------------------------------
    void InjectSdl(const SDL_Event& event);
    void KeyDown(Key key);
    void KeyUp(Key key);

private:
    bool Fail(std::string problem);
    /// Whether `hit` is the named object or inside it; sets the problem when not.
    bool Reached(const GameObject& target, const GameObject* hit);
    glm::vec2 Last(int pointerId) const;

    Engine& engine_;
    UiSystem& ui_;
    std::string problem_;
};

}  // namespace engine
