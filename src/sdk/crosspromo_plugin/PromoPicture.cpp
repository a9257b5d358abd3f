/*
 * Paints a picture pixel by pixel, with no image file behind it. Draw hashes the name to pick two
 * palette colours, asks Shade for the colour at each pixel's centre and writes it as four bytes
 * into the texture. The same name and size thus give the same pixels.
 */
#include "sdk/crosspromo_plugin/PromoPicture.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace Sdk {

namespace {

using Engine::Color;

// Names map to places in this table, so reordering or resizing it changes the colours that names
// get.
constexpr std::array<Color, 8> kPalette{{
    {0.95f, 0.45f, 0.20f},
    {0.20f, 0.55f, 0.90f},
    {0.35f, 0.75f, 0.35f},
    {0.85f, 0.25f, 0.50f},
    {0.95f, 0.80f, 0.20f},
    {0.45f, 0.30f, 0.80f},
    {0.15f, 0.70f, 0.70f},
    {0.90f, 0.35f, 0.30f},
}};
constexpr Color kMole{0.45f, 0.30f, 0.20f};
constexpr Color kHole{0.12f, 0.08f, 0.05f};
constexpr Color kEye{0.05f, 0.05f, 0.05f};

// FNV-1a: a stable choice of colours per name.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // The cast gives the same hash whether char is signed or not; the unsigned product wraps at 32
    // bits.
    for (char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

bool InsideEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// The colour at (x, y), both in [0, 1] from the bottom left.
Color Shade(float x, float y, const Color& top, const Color& bottom) {
    // The first match wins, so the shapes are tested from front to back: eyes, nose, mole, hole,
    // gradient.
    bool eye =
        InsideEllipse(x, y, 0.42f, 0.55f, 0.035f, 0.05f) || InsideEllipse(x, y, 0.58f, 0.55f, 0.035f, 0.05f);
    if (eye) return kEye;
    if (InsideEllipse(x, y, 0.5f, 0.47f, 0.05f, 0.035f)) return Color(0.95f, 0.6f, 0.65f);  // the nose
    // The mole's ellipse reaches down to 0.16; cutting it at 0.22, the hole's middle, lets the
    // hole's lower half show in front of it.
    if (y >= 0.22f && InsideEllipse(x, y, 0.5f, 0.42f, 0.22f, 0.26f)) return kMole;
    if (InsideEllipse(x, y, 0.5f, 0.22f, 0.34f, 0.08f)) return kHole;
    return Color::Lerp(bottom, top, y);
}

}  // namespace

std::shared_ptr<Engine::Texture2D> PromoPicture::Draw(std::string_view appName, int size) {
    std::uint32_t hash = Hash(appName);
    // A hash of 20 takes colour 4 for the top; 20 / 8 = 2 makes the offset 1 + 2, so the bottom
    // takes colour 7.
    const Color& top = kPalette[hash % kPalette.size()];
    // Never the top colour again: an offset of 1 to 7 places.
    const Color& bottom =
        kPalette[(hash % kPalette.size() + 1 + hash / kPalette.size() % (kPalette.size() - 1)) %
                 kPalette.size()];
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    auto& pixels = texture->pixels();
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Engine::Color32 c(Shade((column + 0.5f) / size, (row + 0.5f) / size, top, bottom));
            // Rows follow one another from the bottom, four bytes a pixel: at size 256, row 1,
            // column 2 starts at (256 + 2) * 4 = 1032.
            std::size_t at = (static_cast<std::size_t>(row) * size + column) * 4;
            pixels[at] = c.r;
            pixels[at + 1] = c.g;
            pixels[at + 2] = c.b;
            pixels[at + 3] = c.a;
        }
    }
    return texture;
}

}  // namespace Sdk
