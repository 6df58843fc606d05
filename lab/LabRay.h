#pragma once
// The lab's tap ray: from a camera through a pointer's screen point into the physics world (at
// most `length` units, only the layers of `mask`), answered with the object hit. The intro and the
// console cameras use it; without a physics service or a camera nothing is hit.

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {
class CameraView;
class Engine;
class GameObject;
}  // namespace engine

namespace Vesko {

engine::GameObject* RayTap(engine::Engine& e, const engine::CameraView* camera,
                           glm::vec2 screenPoint, float length, std::uint32_t mask);

}  // namespace Vesko
