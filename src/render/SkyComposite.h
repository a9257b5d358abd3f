#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "render/Gl.h"

namespace Render {

// The backgrounds of a cross-fade folded into one picture, so that the sky behind the world is one
// full-screen pass however many pictures fade into each other: a software GL pays for every pixel of
// each pass it draws, and a second blended sky made the fading frames the slowest of a round.
// Filtering is linear and each layer's tint is one colour, so blending the pictures texel by texel
// and then filtering shows what blending the filtered layers on screen shows. Needs a current GL
// context for its whole life.
class SkyComposite {
public:
    struct Layer {
        const Engine::Texture2D* picture;
        Engine::Color tint;
    };

    SkyComposite() = default;
    ~SkyComposite();
    SkyComposite(const SkyComposite&) = delete;
    SkyComposite& operator=(const SkyComposite&) = delete;

    // Whether the layers can be folded: two or more, all of one size with their pixels.
    static bool Composable(const std::vector<Layer>& layers);
    // The first layer as it is (opaque), each next one over it by its alpha times its tint's; rows and
    // format as the pictures'.
    static void Compose(const std::vector<Layer>& layers, std::vector<std::uint8_t>& out);
    // The composed layers as a GL texture (one level, no mipmaps), made again every call.
    GLuint Texture(const std::vector<Layer>& layers);

private:
    std::vector<std::uint8_t> pixels_;
    GLuint texture_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace Render
