/*
 * Gives a new texture a zero-filled pixel buffer, after refusing negative sizes.
 */
#include "engine/render/Texture2D.h"

#include <stdexcept>
#include <string>

namespace Engine {

Texture2D::Texture2D(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Texture size must not be negative: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    // Widened before multiplying, so that a large texture does not overflow int; 2 x 3 pixels take
    // 24 bytes.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

}  // namespace Engine
