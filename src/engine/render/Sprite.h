#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// A picture cut from a texture: a rectangle of its pixels and a pivot (normalised, (0.5, 0.5) is the centre).
// Shared by sprite renderers and UI images (std::shared_ptr).
class Sprite : public Object {
public:
    // `rect` in texture pixels; it must lie inside the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units: the rectangle's size over pixels per unit.
    Vector2 boundsSize() const { return rect_.size() / pixelsPerUnit_; }

    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace Engine
