#pragma once
// Which camera of a scene is the active one, switched by the game: the follow camera for play, a
// console close-up while a panel is open, a boss intro for a few seconds. The director names a
// camera (Activate) or plays one for a while and then hands back (Shot); when it names none, or
// the named one is inactive, disabled or destroyed, CameraView's priority rule picks. The
// RenderService draws, and turns screen points into rays, through CameraView::Main, which asks
// the director first. One director per engine, made on first use; a scene change keeps it, so a
// scene that wants a fresh choice calls Release().
//
//   auto& cameras = engine::CameraDirector::Of(engine);
//   cameras.Activate(follow);
//   cameras.Shot(bossIntro, 3.0f);   // then back to `follow`

#include "engine/core/Clocks.h"
#include "engine/core/Component.h"

namespace engine {

class Engine;
class CameraView;

class CameraDirector {
public:
    /// The engine's director, made and set as a service on first use.
    static CameraDirector& Of(Engine& engine);

    explicit CameraDirector(const Engine& engine) : engine_(engine) {}

    /// Names the active camera until another is named or Release(); null releases. A shot in
    /// progress ends.
    void Activate(CameraView* camera);
    /// Names `camera` for `seconds` on `clock`, then the choice before the shot comes back. A
    /// null camera or a non-positive time does nothing (logged).
    void Shot(CameraView* camera, float seconds, ClockKind clock = ClockKind::Game);
    /// Names no camera: the priority rule picks.
    void Release();

    /// The camera the director names now, if it is active and enabled; else null.
    CameraView* Named() const;
    /// The active camera (CameraView::Main).
    CameraView* Active() const;
    bool InShot() const;

private:
    const Engine& engine_;
    Ref<CameraView> chosen_;
    Ref<CameraView> shot_;
    double shotEnd_ = 0.0;
    ClockKind shotClock_ = ClockKind::Game;
};

}  // namespace engine
