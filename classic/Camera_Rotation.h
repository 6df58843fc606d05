#pragma once
// Camera_Rotation: the look rig around the classic character, after every frame: yaw on its own
// object, pitch on `root` (or on `root_FP`, the paper figure's first-person pivot, in Battle's
// paper team), driven by the look pad. The free-roam guide holds it with SetGuideAngle.
//
// Contracts, unless DataMgr::paused or autoAngle:
//  - s = DataMgr::Sensitivity / 10 (a sensitivity below 1 counts as 1), halved while the
//    character shoots;
//  - angle_H += pad.x * speed_H * s; angle_V -= pad.y * speed_V * s, kept within -89..89
//    (-20..60 on root_FP);
//  - the pivot's pitch and the rig's yaw move toward the angles by min(1, dt * damping).
// With no look pad set the rig takes the one of its scene (LookJoystick::Current()).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class LookJoystick;

class Camera_Rotation final : public engine::ComponentOf<Camera_Rotation> {
public:
    float speed_H = 8.0f;
    float speed_V = 4.0f;
    float damping = 20.0f;
    engine::ObjectRef root;
    engine::ObjectRef root_FP;
    engine::Ref<LookJoystick> joy;
    float angle_H = 0.0f;
    float angle_V = 0.0f;
    float rotation_H = 0.0f;
    float rotation_V = 0.0f;
    bool autoAngle = false;

    /// The guide holds the camera: pitch x on the pivot and yaw y on the rig, at once.
    void SetGuideAngle(float x, float y);
    void StopGuideAngle();
    /// The pivot in use (root_FP in Battle's paper team when it exists).
    engine::GameObject* Pivot() const;

    void OnStart() override;
    void OnAfterFrame() override;
};

}  // namespace Classic
