/*
 * Builds sprites through Create, which checks its arguments and throws before anything is made;
 * the constructor itself checks nothing.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
    // Reads the member because the parameter of nearly the same name has already been moved from.
    SetName(texture_ ? texture_->name() : std::string());
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("Sprite::Create: no texture");
    // The far edges may touch the texture's border: with a width of 64, an xMax of 64 passes and
    // 65 throws.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height())
        throw std::invalid_argument("Sprite::Create: the rectangle is outside the texture");
    // boundsSize() divides by this value, so zero has to be refused here.
    if (pixelsPerUnit <= 0) throw std::invalid_argument("Sprite::Create: pixels per unit must be positive");
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace Engine
