/*
 * Paints the song list's sprites from formulas. SpritePainter gets a size and a function that
 * colours or tests a point in [-1, 1] coordinates, and points outside a shape come back clear.
 * InRoundedBox and InHeart decide two of the outlines; the bool arguments choose the colours and,
 * for the play button, also its width and icon.
 */
#include "app/ListSongArt.h"

#include <cmath>

#include "art/SpritePainter.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"

using namespace Engine;
using Art::SpritePainter;

namespace {

const Color kClear(0.0f, 0.0f, 0.0f, 0.0f);

// Inside a rectangle with rounded corners of radius r (in the [-1, 1] units of the shorter side).
bool InRoundedBox(float x, float y, float aspect, float r) {
    // x is stretched by the aspect so that corners stay round. For the row background, with aspect
    // 5.51 and r 0.3, the point (1, 1) gives qx = qy = 0.3, and 0.18 exceeds 0.09, so the corner
    // is cut; (1, 0) stays inside.
    float qx = std::fabs(x) * aspect - (aspect - r);
    float qy = std::fabs(y) - (1.0f - r);
    if (qx <= 0.0f || qy <= 0.0f) return qx <= r && qy <= r;
    return qx * qx + qy * qy <= r * r;
}

bool InHeart(float x, float y) {
    float a = x * 1.2f;
    float b = y * 1.2f + 0.25f;
    // The heart's curve is negative inside: the centre gives k = 0.0625 - 1, while (0, 1) gives k
    // = 1.1 and lies outside.
    float k = a * a + b * b - 1.0f;
    return k * k * k - a * a * b * b * b <= 0.0f;
}

}  // namespace

namespace ListSongArt {

std::shared_ptr<Sprite> RowBackground(bool locked) {
    Color top = locked ? Color(0.98f, 0.78f, 0.35f) : Color(0.45f, 0.75f, 0.98f);
    Color bottom = locked ? Color(0.92f, 0.55f, 0.2f) : Color(0.25f, 0.5f, 0.9f);
    return SpritePainter::Paint(1102, 200, [=](float x, float y) {
        return InRoundedBox(x, y, 1102.0f / 200.0f, 0.3f) ? Color::Lerp(bottom, top, (y + 1.0f) * 0.5f)
                                                          : kClear;
    });
}

std::shared_ptr<Sprite> Disc(bool locked) {
    Color rim = locked ? Color(0.55f, 0.3f, 0.05f) : Color(0.1f, 0.1f, 0.15f);
    Color label = locked ? Color(1.0f, 0.85f, 0.3f) : Color(0.95f, 0.35f, 0.45f);
    return SpritePainter::Paint(160, 160, [=](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        if (r > 1.0f || r < 0.1f) return kClear;
        if (r < 0.4f) return label;
        // Grooves, and one bright stripe so that the spin shows.
        bool stripe = std::fabs(x) < 0.06f && y > 0.4f;
        return stripe ? Color(0.9f, 0.9f, 0.9f)
                      : Color::Lerp(Color::black(), rim, 0.8f + 0.2f * std::sin(r * 40.0f));
    });
}

std::shared_ptr<Sprite> Ring() {
    return SpritePainter::Paint(200, 200, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        // At 200 pixels the band runs from radius 82 to 100, just clear of the 160-pixel disc's
        // 80.
        return r <= 1.0f && r >= 0.82f ? Color(1.0f, 1.0f, 0.6f, 0.9f) : kClear;
    });
}

std::shared_ptr<Sprite> PlayButton(bool locked) {
    int w = locked ? 200 : 180;
    Color body = locked ? Color(0.95f, 0.3f, 0.3f) : Color(0.2f, 0.8f, 0.4f);
    float aspect = static_cast<float>(w) / 120.0f;
    return SpritePainter::Paint(w, 120, [=](float x, float y) {
        if (!InRoundedBox(x, y, aspect, 0.5f)) return kClear;
        float ix = x * aspect;
        // The free icon is a triangle reaching 0.48 up and down at its left edge and narrowing to
        // a point at 0.45.
        bool icon = locked ? (std::fabs(ix + 0.25f) < 0.45f && std::fabs(y) < 0.35f) ||
                                 (ix > 0.25f && ix < 0.7f && std::fabs(y) < (ix - 0.25f) * 0.8f + 0.15f)
                           : ix > -0.35f && ix < 0.45f && std::fabs(y) < (0.45f - ix) * 0.6f;
        return icon ? Color::white() : body;
    });
}

std::shared_ptr<Sprite> Heart(bool liked) {
    return SpritePainter::Paint(90, 90, [=](float x, float y) {
        if (!InHeart(x, y)) return kClear;
        return liked ? Color(0.95f, 0.2f, 0.35f) : Color(0.75f, 0.75f, 0.8f);
    });
}

std::shared_ptr<Sprite> Star(bool lit) {
    return SpritePainter::Paint(50, lit ? Color(1.0f, 0.85f, 0.1f) : Color(0.5f, 0.5f, 0.55f, 0.8f),
                                SpritePainter::InStar);
}

std::shared_ptr<Sprite> Panel(const Color& color) {
    // One colour needs no detail, so a few pixels are enough to be stretched.
    return SpritePainter::Paint(4, 4, [=](float, float) { return color; });
}

}  // namespace ListSongArt
