#pragma once
#include <cstdint>
#include <memory>

#include "art/Palette.h"
#include "engine/render/Texture2D.h"

namespace Art {

// Pictures made at start-up, as RGBA textures (rows from the bottom up, as the engine keeps them).
class ArtTextures {
public:
    // A sky for the back of the play scene: the palette's gradient, a sun (or moon) glow, soft clouds
    // (stars at night) and two layers of hills. The same seed draws the same picture.
    static std::shared_ptr<Engine::Texture2D> Backdrop(const Palette& palette, std::uint32_t seed = 1,
                                                       int width = 512, int height = 256);
    // White, with an alpha that falls from the centre to nothing at the edge: soft shadows and glows.
    static std::shared_ptr<Engine::Texture2D> SoftDisc(int size = 64);
    // White with anti-aliased rounded corners of `radius` pixels: buttons and panels of the UI.
    static std::shared_ptr<Engine::Texture2D> RoundedRect(int width, int height, int radius);
    // The street under the moles: the palette's street colour with lighter lane lines along its length.
    static std::shared_ptr<Engine::Texture2D> Street(const Palette& palette, int width = 64, int height = 64);
    // One pixel of one colour: a plain tint for a material's main texture.
    static std::shared_ptr<Engine::Texture2D> Solid(const Engine::Color& color);
    // A top-to-bottom gradient.
    static std::shared_ptr<Engine::Texture2D> Gradient(const Engine::Color& top, const Engine::Color& bottom,
                                                       int height = 64);
};

}  // namespace Art
