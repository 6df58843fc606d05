#pragma once
// FaceMainCamera: turns an object to look at its position plus the main camera's backward
// direction, with the camera's up (HealthTool and LookAtTool share it). No camera: no turn.

namespace engine {
class GameObject;
}

namespace Classic {

void FaceMainCamera(engine::GameObject& object);

}  // namespace Classic
