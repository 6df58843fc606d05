#include "classic/GravyTool.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsQueries.h"

namespace Classic {

bool GravyTool::CanGravy() {
    return false;
}
engine::GameObject* GravyTool::CanMovment() {
    return nullptr;
}
glm::vec3 GravyTool::MovementPos() {
    return glm::vec3(0.0f);
}
glm::vec3 GravyTool::GravyPos() const {
    return hit_U ? hit_U->point : glm::vec3(0.0f);
}
engine::PhysicsQueries* GravyTool::Queries() const {
    return queries_;
}
std::optional<engine::RayHit> GravyTool::Cast(const engine::ObjectRef&, float, engine::LayerMask) {
    return std::nullopt;
}

}  // namespace Classic
