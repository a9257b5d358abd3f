/*
 * Derives the sphere's world volume from the transform on each call, leaving the half extents at
 * zero.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

ColliderShape SphereCollider::worldShape() const {
    Vector3 scale = glm::abs(transform().lossyScale());
    ColliderShape shape;
    shape.centre = transform().TransformPoint(center());
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace Engine
