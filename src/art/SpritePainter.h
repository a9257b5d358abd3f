#pragma once
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace Art {

// Pictures of the UI painted pixel by pixel at start-up: one pixel is one layout unit (100 pixels per
// world unit, the canvas's reference).
class SpritePainter {
public:
    // The colour at a point of the picture, x and y from -1 to 1 (y up).
    using Shade = std::function<Engine::Color(float x, float y)>;
    // Whether a point of the picture, x and y from -1 to 1 (y up), is inside a shape.
    using Shape = std::function<bool(float x, float y)>;

    // A picture of `width` × `height` pixels, each the shade at its centre.
    static std::shared_ptr<Engine::Sprite> Paint(int width, int height, const Shade& shade);
    // A square picture of `size` pixels: `color` inside `shape`, clear elsewhere. The clear pixels keep
    // the colour (with no alpha), so the shape's edge filters without a dark fringe.
    static std::shared_ptr<Engine::Sprite> Paint(int size, const Engine::Color& color, const Shape& shape);

    // A five-pointed star, its top point up, its points on the circle of radius 0.95.
    static bool InStar(float x, float y);
};

}  // namespace Art
