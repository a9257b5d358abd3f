/*
 * Turns a function of position into a sprite by sampling it once per pixel into a new texture. The
 * shape overload wraps its yes-or-no test as such a function and hands it to the general one, so
 * edges are hard, without partial coverage.
 */
#include "art/SpritePainter.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Art {

using namespace Engine;

std::shared_ptr<Sprite> SpritePainter::Paint(int width, int height, const Shade& shade) {
    auto texture = std::make_shared<Texture2D>(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Half a pixel is added to sample at centres: a width of 4 gives -0.75, -0.25, 0.25
            // and 0.75, never the edges themselves.
            float x = (px + 0.5f) / width * 2.0f - 1.0f;
            float y = (py + 0.5f) / height * 2.0f - 1.0f;
            Color32 c(shade(x, y));
            auto* p = &texture->pixels()[static_cast<std::size_t>((py * width + px) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Sprite::Create(texture, Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
                          {0.5f, 0.5f}, 100.0f);
}

std::shared_ptr<Sprite> SpritePainter::Paint(int size, const Color& color, const Shape& shape) {
    const Color clear(color.r, color.g, color.b, 0.0f);
    return Paint(size, size, [&](float x, float y) { return shape(x, y) ? color : clear; });
}

bool SpritePainter::InStar(float x, float y) {
    constexpr float kSector = 2.0f * Mathf::PI / 5.0f;
    float r = std::sqrt(x * x + y * y);
    float angle = std::atan2(x, y);  // 0 at the top point
    // 0 on a point's axis, 1 halfway between two points.
    float t = std::fabs(std::fmod(angle + 2.0f * Mathf::PI + kSector / 2.0f, kSector) - kSector / 2.0f) /
              (kSector / 2.0f);
    // The allowed radius shrinks linearly from 0.95 at t = 0 to 0.40 at t = 1.
    return r <= 0.95f - 0.55f * t;
}

}  // namespace Art
