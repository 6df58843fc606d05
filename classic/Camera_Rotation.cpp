#include "classic/Camera_Rotation.h"

#include "engine/core/GameObject.h"

namespace Classic {

void Camera_Rotation::SetGuideAngle(float x, float y) {
    autoAngle = true;
    angle_V = x;
    angle_H = y;
}
void Camera_Rotation::StopGuideAngle() {
    autoAngle = false;
}
engine::GameObject* Camera_Rotation::Pivot() const {
    return root.Get();
}
void Camera_Rotation::OnStart() {
}
void Camera_Rotation::OnAfterFrame() {
}

}  // namespace Classic
