#pragma once
// BeginCamera: the intro hall. The camera rig plays four clips (0: the menu view, 1: into the
// hall, 2: towards the scientist, 3: out through the start door), the two doors open, the
// scientist points, and an arrow marks him. While tap reading is on (clip 1's event
// BeginCamera_Waiting), a press casts a ray from the camera (100 units, layer 8); a hit tagged
// "Scientist" turns tap reading off and runs Movement(2). GameMgr shows and moves it;
// AnimationEvent forwards the clips' events.

#include <array>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace Vesko {

class BeginCamera final : public engine::ComponentOf<BeginCamera> {
public:
    static constexpr float kRayLength = 100.0f;
    /// Only physics layer 8 (the lab's tap layer).
    static constexpr std::uint32_t kLayerMask = 256;

    engine::Ref<engine::CameraView> camera;
    engine::Ref<engine::ClipPlayerComponent> beginCamera;
    std::array<int, 4> cameraClips{0, 1, 2, 3};
    engine::Ref<engine::ClipPlayerComponent> beginDoor;
    std::array<int, 2> beginDoorClips{0, 1};
    engine::Ref<engine::ClipPlayerComponent> startDoor;
    std::array<int, 2> startDoorClips{0, 1};
    /// The scientist's animator (bool "Point"); its object is shown and hidden.
    engine::Ref<engine::AnimatorComponent> scientist;
    engine::ObjectRef arrow;
    engine::ObjectRef tabletCanvas;
    std::uint32_t layerMask = kLayerMask;
    bool useRay = false;

    /// Taps off, arrow hidden, camera and tablet canvas shown, scientist hidden.
    void Show();
    void Hide();
    void Movement(int index);
    /// Tap reading on or off; on also shows the arrow.
    void SetGuideState(bool state);
    /// What a tap that hit `object` does (the ray's answer, or a test's).
    void HandleHit(engine::GameObject& object);

    void OnStart() override { layerMask = kLayerMask; }
    void OnFrame() override;
};

}  // namespace Vesko
