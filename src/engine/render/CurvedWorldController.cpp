/*
 * Picks the world position the bend starts from, looked up on each call.
 */
#include "engine/render/CurvedWorldController.h"

#include "engine/core/Transform.h"

namespace Engine {

Vector3 CurvedWorldController::pivotPosition() const {
    return bendPivot_ ? bendPivot_->position() : transform().position();
}

}  // namespace Engine
