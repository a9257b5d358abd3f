#include "engine/math/Math.h"

#include <cmath>

#include "engine/math/PortableMath.h"

namespace Engine {

namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to 360 itself, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    // The zero test matters for a negative delta, which would otherwise reach the division with a
    // zero distance.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Quaternion EulerRotation(const Vector3& degrees) {
    Vector3 r = glm::radians(degrees);
    // glm::angleAxis, with the trigonometry every host computes alike.
    auto around = [](float angle, const Vector3& axis) {
        return Quaternion(PortableMath::Cos(angle * 0.5f), axis * PortableMath::Sin(angle * 0.5f));
    };
    Quaternion qx = around(r.x, Vector3(1, 0, 0));
    Quaternion qy = around(r.y, Vector3(0, 1, 0));
    Quaternion qz = around(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sinX = -m[2][1];
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float x = PortableMath::Asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = PortableMath::Atan2(m[2][0], m[2][2]);
        z = PortableMath::Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = PortableMath::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return IdentityRotation();
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // `up` is parallel to `forward`: pick any perpendicular axis.
        x = glm::cross(std::fabs(z.y) < 0.999f ? Vectors::up : Vectors::right, z);
    }
    x = glm::normalize(x);
    // The order matters: z cross x gives +y, while x cross z would make the matrix a reflection.
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace Engine
