/*
 * Paints pictures pixel by pixel into new RGBA textures, with row 0 at the bottom of the picture.
 * Most colours come from the pixel centre's position through a shared soft step and colour blend,
 * and one routine writes them as bytes. The backdrop alone uses chance, all of it from its seed,
 * and lays its parts back to front: sky, sun, clouds, far hills, near hills, then stars over the
 * result.
 */
#include "art/ArtTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"

namespace Art {

using Engine::Color;
namespace Mathf = Engine::Mathf;
using Engine::Texture2D;

namespace {

// With edge0 above edge1 the curve falls instead of rising: Smooth(1, 0, 0.25) gives t = 0.75 and
// about 0.84. The edges must differ, as their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

void Put(Texture2D& texture, int x, int y, const Color& c) {
    auto i = (static_cast<std::size_t>(y) * texture.width() + x) * 4;
    auto& p = texture.pixels();
    p[i] = static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
    p[i + 1] = static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
    p[i + 2] = static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
    p[i + 3] = static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
}

// Color::Lerp's arithmetic, inline: the pictures call it for every pixel.
inline Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A smooth ridge line: a few sine waves of random phase, in [0, 1].
struct Ridge {
    float phase[3];
    float base, amplitude;
    float At(float x) const {
        // Whole waves (1, 2 and 5 over x from 0 to 1) make the ridge meet itself at the picture's
        // sides. The weights add up to 0.92, so a height stays within 0.92 * amplitude of `base`.
        float y = std::sin(x * 6.2832f * 1.0f + phase[0]) * 0.5f +
                  std::sin(x * 6.2832f * 2.0f + phase[1]) * 0.3f +
                  std::sin(x * 6.2832f * 5.0f + phase[2]) * 0.12f;
        return base + amplitude * y;
    }
};

}  // namespace

std::shared_ptr<Texture2D> ArtTextures::Backdrop(const Palette& palette, std::uint32_t seed, int width,
                                                 int height) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName("Backdrop");
    Engine::RandomStream random(seed);
    // The order of draws decides the picture for a seed: both ridges, the sun, the clouds, and the
    // stars last, so drawing them at night shifts nothing else.
    Ridge far{{random.Unit() * 6.0f, random.Unit() * 6.0f, random.Unit() * 6.0f}, 0.30f, 0.06f};
    Ridge nearRidge{{random.Unit() * 6.0f, random.Unit() * 6.0f, random.Unit() * 6.0f}, 0.20f, 0.07f};
    // Height first: the order GCC has always drawn them in (a constructor's arguments have no set order).
    const float sunHeight = 0.62f + 0.15f * random.Unit();
    Engine::Vector2 sun(0.25f + 0.5f * random.Unit(), sunHeight);
    bool night = palette.skyTop.r + palette.skyTop.g + palette.skyTop.b < 0.5f;

    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    for (int cloud = 0; cloud < 5; ++cloud) {
        float cx = random.Unit(), cy = 0.55f + 0.35f * random.Unit();
        for (int k = 0; k < 5; ++k)
            puffs.push_back({cx + (random.Unit() - 0.5f) * 0.16f, cy + (random.Unit() - 0.5f) * 0.03f,
                             0.025f + 0.03f * random.Unit()});
    }
    std::vector<Engine::Vector3> stars;
    if (night)
        for (int s = 0; s < 160; ++s)
            stars.push_back({random.Unit(), 0.35f + 0.65f * random.Unit(), random.Unit()});

    // Horizontal distances are multiplied by this so that the sun is round in pixels whatever the
    // picture's shape.
    float aspect = static_cast<float>(width) / height;
    // The hill lines per column, once.
    std::vector<float> farTops(static_cast<std::size_t>(width)), nearTops(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        float u = (x + 0.5f) / width;
        farTops[static_cast<std::size_t>(x)] = far.At(u);
        nearTops[static_cast<std::size_t>(x)] = nearRidge.At(u + 0.37f);
    }
    const Color cloudColor = night ? palette.hillsFar : Color(1.0f, 1.0f, 1.0f);
    const float cloudStrength = night ? 0.35f : 0.8f;
    for (int y = 0; y < height; ++y) {
        float v = (y + 0.5f) / height;
        Color sky = Mix(palette.skyBottom, palette.skyTop, Smooth(0.15f, 1.0f, v));
        // Only the puffs that reach this row.
        std::vector<const Puff*> row;
        for (const Puff& p : puffs)
            if (std::fabs(v - p.y) < p.r) row.push_back(&p);
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width;
            Color c = sky;
            float sx = (u - sun.x) * aspect, sy = v - sun.y;
            float sun2 = sx * sx + sy * sy;
            // From a distance of 0.6 the glow is at most 0.55 * exp(-5.4), about 0.0025, less than
            // one step of a byte, so the cut leaves no visible edge.
            if (sun2 < 0.36f) {
                float sunDistance = std::sqrt(sun2);
                c = Mix(c, palette.sun, 0.55f * std::exp(-sunDistance * 9.0f));
                c = Mix(c, palette.sun, Smooth(0.055f, 0.05f, sunDistance));
            }
            float cloud = 0.0f;
            for (const Puff* p : row) {
                float dx = (u - p->x) * aspect * 0.6f, dy = v - p->y;
                float d2 = dx * dx + dy * dy;
                // The strongest puff counts rather than the sum, so overlaps merge into one cloud
                // without denser patches.
                if (d2 < p->r * p->r) cloud = std::max(cloud, Smooth(p->r, p->r * 0.6f, std::sqrt(d2)));
            }
            if (cloud > 0.0f) c = Mix(c, cloudColor, cloud * cloudStrength);
            float farTop = farTops[static_cast<std::size_t>(x)],
                  nearTop = nearTops[static_cast<std::size_t>(x)];
            // The edge fades over 0.008 of the height, half on each side of the ridge; the test
            // only spares the pixels above it.
            if (v < farTop + 0.004f)
                c = Mix(c, palette.hillsFar, Smooth(farTop + 0.004f, farTop - 0.004f, v));
            if (v < nearTop + 0.004f) {
                c = Mix(c, palette.hillsNear, Smooth(nearTop + 0.004f, nearTop - 0.004f, v));
                // Haze towards the horizon.
                c = Mix(c, palette.skyBottom,
                        0.25f * Smooth(0.45f, 0.0f, v) * Smooth(nearTop - 0.2f, nearTop, v));
            }
            Put(*texture, x, y, c.WithAlpha(1.0f));
        }
    }
    for (const auto& s : stars) {
        int x = static_cast<int>(s.x * (width - 1)), y = static_cast<int>(s.y * (height - 1));
        // Stars overwrite finished pixels, so those behind the far hills must be dropped. The near
        // hills need no test: they peak below 0.265 and stars start at about 0.35.
        if (y / static_cast<float>(height) > far.At(s.x) + 0.02f)
            Put(*texture, x, y, Mix(palette.skyTop, Color::white(), 0.5f + 0.5f * s.z));
    }
    return texture;
}

std::shared_ptr<Texture2D> ArtTextures::SoftDisc(int size) {
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->SetName("SoftDisc");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // 1 at the centre and 0 from distance 1 outwards, corners included. Squaring thins the
            // rim: halfway out alpha is 0.25 instead of 0.5.
            float a = Smooth(1.0f, 0.0f, d);
            Put(*texture, x, y, Color(1.0f, 1.0f, 1.0f, a * a));
        }
    }
    return texture;
}

std::shared_ptr<Texture2D> ArtTextures::RoundedRect(int width, int height, int radius) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName("RoundedRect");
    auto r = static_cast<float>(radius);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rectangle shrunk by the radius, minus the radius.
            float px = x + 0.5f, py = y + 0.5f;
            float qx = std::max(std::max(r - px, px - (width - r)), 0.0f);
            float qy = std::max(std::max(r - py, py - (height - r)), 0.0f);
            float d = std::hypot(qx, qy) - r;
            // Alpha falls across one pixel around the arc, with 0.5 on it. On a straight side the
            // outermost pixel centre has d = -0.5 and stays opaque.
            Put(*texture, x, y, Color(1.0f, 1.0f, 1.0f, Mathf::Clamp01(0.5f - d)));
        }
    }
    return texture;
}

std::shared_ptr<Texture2D> ArtTextures::Street(const Palette& palette, int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName("Street");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width;
            // Three lanes: lines at a third and two thirds, dashed along the length.
            float line = std::max(Smooth(0.02f, 0.0f, std::fabs(u - 1.0f / 3.0f)),
                                  Smooth(0.02f, 0.0f, std::fabs(u - 2.0f / 3.0f)));
            // 18 rows painted, 14 bare. A height that is a multiple of 32 keeps the dashes even
            // where the texture repeats.
            line *= (y % 32) < 18 ? 1.0f : 0.0f;
            float edge = Smooth(0.06f, 0.0f, std::min(u, 1.0f - u));
            Color c = Mix(palette.street, palette.streetLine, 0.7f * line);
            c = Mix(c, palette.streetLine, 0.5f * edge);
            Put(*texture, x, y, c);
        }
    }
    return texture;
}

std::shared_ptr<Texture2D> ArtTextures::Solid(const Color& color) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->SetName("Solid");
    Put(*texture, 0, 0, color);
    return texture;
}

std::shared_ptr<Texture2D> ArtTextures::Gradient(const Color& top, const Color& bottom, int height) {
    auto texture = std::make_shared<Texture2D>(1, height);
    texture->SetName("Gradient");
    // Sampled at pixel centres, so the end rows stop just short of the pure colours: with height 4
    // the blend runs from 0.125 to 0.875.
    for (int y = 0; y < height; ++y) Put(*texture, 0, y, Mix(bottom, top, (y + 0.5f) / height));
    return texture;
}

}  // namespace Art
