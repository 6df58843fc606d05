#pragma once
// PlayerCamera: the console view. Four poses (home at the tablet, the reagent shelf on the
// right, the rack on the left, the stage glass), the desk and table that rise when it is shown,
// and the console taps: every frame outside COMBINING and RESULT and not over a screen control,
// a press casts a ray from the camera (100 units, layer 8) and the hit's tag decides ("Capsule",
// "FusionButton", "MetalBars", "V_Right", "V_Left", "Glass"). GameMgr shows and hides it; the
// back button ("TabletPos") moves it home.

#include <array>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"
#include "engine/render/CameraView.h"

namespace Vesko {

class PlayerCamera final : public engine::ComponentOf<PlayerCamera> {
public:
    static constexpr float kRayLength = 100.0f;
    static constexpr std::uint32_t kLayerMask = 256;
    static constexpr float kMoveSeconds = 0.35f;

    engine::Ref<engine::CameraView> camera;
    engine::ObjectRef pos_Tablet;
    engine::ObjectRef pos_Right;
    engine::ObjectRef pos_Left;
    engine::ObjectRef pos_Middle;
    engine::Ref<engine::ClipPlayerComponent> desk;
    std::array<int, 2> deskClips{0, 1};
    engine::Ref<engine::ClipPlayerComponent> table;
    std::array<int, 2> tableClips{0, 1};
    engine::ObjectRef ui_Buttons;
    std::uint32_t layerMask = kLayerMask;
    /// The view trigger tapped last.
    engine::Ref<engine::Collider> collider;

    void Show();
    void Hide();
    /// To a pose (an empty handle: home) in 0.35 s.
    void Movement(engine::ObjectRef target);
    /// What a tap that hit `object` does (the ray's answer, or a test's).
    void HandleHit(engine::GameObject& object);
    /// The pose the camera stands at or moves to (pos_Tablet until moved).
    const engine::ObjectRef& Pose() const { return pose_; }
    bool Moving() const;

    void OnStart() override { layerMask = kLayerMask; }
    void OnFrame() override;

private:
    void Arrived();
    engine::ObjectRef pose_;
    engine::RoutineHandle move_;
    engine::Routine MoveRoutine(glm::vec3 fromPos, glm::quat fromRot, glm::vec3 toPos,
                                glm::quat toRot);
};

}  // namespace Vesko
