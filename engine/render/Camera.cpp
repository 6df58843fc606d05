/*
 * Builds the camera's matrices and uses them to convert between world points and viewport pixels.
 * Both conversions go through ViewProjection(), one forwards and one through its inverse, so they
 * agree as long as the caller passes the same viewport.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

void Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    position = eye;
    glm::vec3 f = target - eye;
    // With eye and target (nearly) equal there is no direction to normalize; the position is
    // already moved and the old rotation stays.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // Within about 0.8 degrees of up the cross product below nears zero, so looking straight down
    // with the default up uses +Z instead.
    glm::vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    // Left-handed basis: right = up x forward.
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    // Recomputed from f and r so the three axes are perpendicular, as quat_cast needs a pure
    // rotation.
    u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 Camera::View() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

glm::mat4 Camera::Projection(float aspect) const {
    // NO means clip depth runs from -1 to 1, which ScreenPointToRay() relies on for its near and
    // far points.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClip,
                                 farClip);
}

glm::mat4 Camera::ViewProjection(glm::vec2 viewport) const {
    return Projection(viewport.y > 0 ? viewport.x / viewport.y : 1.0f) * View();
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const {
    const glm::vec4 clip = ViewProjection(viewport) * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - position, Forward());
    // Behind the camera w is negative; dividing by |w| keeps x/y on the mirrored side rather
    // than blowing up, and z tells the caller it is behind.
    const float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // Pixel y grows downwards, hence the flipped sign: in an 800x600 viewport ndc (0, 0) lands on
    // (400, 300) and ndc (-1, 1) on (0, 0).
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const {
    const glm::vec2 ndc(screen.x / viewport.x * 2.0f - 1.0f, 1.0f - screen.y / viewport.y * 2.0f);
    const glm::mat4 inv = glm::inverse(ViewProjection(viewport));
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1, so divide before using the points as
    // positions.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

}  // namespace engine
