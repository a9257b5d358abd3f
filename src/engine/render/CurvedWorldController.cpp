/*
 * Bends world points by moving x and y with the squared z distance ahead of the pivot, leaving z
 * unchanged.
 */
#include "engine/render/CurvedWorldController.h"

#include "engine/core/Transform.h"

namespace Engine {

Vector3 CurvedWorldController::pivotPosition() const {
    return bendPivot_ ? bendPivot_->position() : transform().position();
}

Vector3 CurvedWorldController::BentPosition(const Vector3& world) const {
    float ahead = world.z - pivotPosition().z;
    // Squaring loses the sign, so without this test points behind the pivot would bend too.
    if (ahead <= 0.0f) return world;
    float square = ahead * ahead;
    return {world.x + horizontalBend_ * kBendScale * square, world.y - verticalBend_ * kBendScale * square,
            world.z};
}

}  // namespace Engine
