#pragma once
// A perspective camera: where it is, where it looks, its vertical field of view and clip planes.
// Game code and the scene binding fill one per frame and hand it to the Renderer; game rules use
// it to turn world points into screen points and screen points into rays.
//
// Conventions: world axes are +X right, +Y up, +Z forward (left-handed); a camera looks along
// rotation * +Z with rotation * +Y up. Screen points are pixels from the top-left corner of the
// viewport, +y downwards.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
    glm::vec3 At(float t) const { return origin + direction * t; }
};

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }

    /// Places the camera at `eye` looking at `target`, keeping `up` as close to up as it can.
    void LookAt(const glm::vec3& eye, const glm::vec3& target,
                const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    glm::mat4 ViewProjection(glm::vec2 viewport) const;

    /// Screen pixel (x, y from top-left) of a world point; z is the distance in front of the
    /// camera along Forward() (negative when the point is behind it).
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const;
    /// Ray from the near plane through a screen pixel (x, y from top-left).
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const;
};

}  // namespace engine
