#pragma once
// Small rotation helpers over glm that the game rules use: Euler angles in degrees (roll about
// z first, then pitch about x, then yaw about y; +Z forward, +Y up), a look rotation, normalised
// interpolation and an approximate-equality test. GameObject's Euler accessors use these.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Rotation from Euler angles in degrees: yaw(y) * pitch(x) * roll(z).
glm::quat QuatFromEuler(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360); at a pitch of +-90 the roll is folded into the yaw.
glm::vec3 EulerFromQuat(const glm::quat& rotation);
/// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as it can
/// be; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
/// Normalised linear interpolation the short way round; t is clamped to 0..1.
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t);
/// True when the two rotations differ by less than about 0.1 degree.
bool RotationsNearlyEqual(const glm::quat& a, const glm::quat& b);
/// Angle between two rotations in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace engine
