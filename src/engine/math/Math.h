#pragma once
// Vector and rotation types of the engine, on glm. Axes, as the game's authored values assume: +y up,
// +z forward, +x right (left-handed); Euler angles are degrees applied Z, then X, then Y.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Vectors {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
}  // namespace Vectors

// The identity rotation.
inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// `current` moved in a straight line towards `target` by at most `maxDistanceDelta`, never past it (a
// negative delta moves away).
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quaternion EulerRotation(const Vector3& degrees);
inline Quaternion EulerRotation(float x, float y, float z) {
    return EulerRotation(Vector3(x, y, z));
}

// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of EulerRotation.
Vector3 EulerAngles(const Quaternion& rotation);

// The rotation whose +z axis points along `forward` and whose +y axis is as close to `up` as it can be.
// The identity for a zero `forward`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);

}  // namespace Engine
