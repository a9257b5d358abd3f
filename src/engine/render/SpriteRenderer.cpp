/*
 * Works out a sprite's drawn size from its bounds and the object's world scale.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

Vector2 SpriteRenderer::worldSize() const {
    if (!sprite_) return Vector2(0.0f);
    Vector3 scale = transform().lossyScale();
    // Absolute values keep the size positive when a negative scale mirrors the object.
    return sprite_->boundsSize() * Vector2(std::fabs(scale.x), std::fabs(scale.y));
}

}  // namespace Engine
