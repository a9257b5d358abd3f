/*
 * Derives the box's world volume from the transform on each call, so nothing needs refreshing
 * after a move.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

ColliderShape BoxCollider::worldShape() const {
    ColliderShape shape;
    shape.centre = transform().TransformPoint(center());
    // The absolute value keeps extents positive under mirroring: size 2 at scale -3 gives 3.
    shape.halfExtents = glm::abs(size_ * transform().lossyScale()) * 0.5f;
    return shape;
}

}  // namespace Engine
