/*
 * Blends sky layers on the CPU into one opaque RGBA picture and keeps it in a single GL texture.
 * Texture has Compose fill a reused pixel buffer, then uploads it, making new GL storage only when
 * the size changes. Neither checks its layers, so Composable must have accepted them first.
 */
#include "render/SkyComposite.h"

#include <algorithm>
#include <cmath>

namespace Render {

namespace {

// A tint channel as a weight out of 256.
int Weight(float value) {
    // The scale is 256 rather than 255 so that a full weight followed by >> 8 changes nothing: 200
    // * 256 >> 8 is 200.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 256.0f));
}

}  // namespace

SkyComposite::~SkyComposite() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool SkyComposite::Composable(const std::vector<Layer>& layers) {
    if (layers.size() < 2) return false;
    const int w = layers.front().picture->width(), h = layers.front().picture->height();
    const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return std::all_of(layers.begin(), layers.end(), [&](const Layer& layer) {
        return layer.picture->width() == w && layer.picture->height() == h &&
               layer.picture->pixels().size() >= bytes;
    });
}

void SkyComposite::Compose(const std::vector<Layer>& layers, std::vector<std::uint8_t>& out) {
    const Engine::Texture2D& first = *layers.front().picture;
    const auto bytes = static_cast<std::size_t>(first.width()) * static_cast<std::size_t>(first.height()) * 4;
    out.resize(bytes);
    const Engine::Color& t = layers.front().tint;
    const int tint[3] = {Weight(t.r), Weight(t.g), Weight(t.b)};
    const auto& p = first.pixels();
    for (std::size_t i = 0; i < bytes; i += 4) {
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((p[i + c] * tint[c]) >> 8);
        // Opaque whatever the first picture's own alpha or its tint's alpha says.
        out[i + 3] = 255;
    }
    for (std::size_t k = 1; k < layers.size(); ++k) {
        const Engine::Color& lt = layers[k].tint;
        const int over[3] = {Weight(lt.r), Weight(lt.g), Weight(lt.b)};
        const int alpha = Weight(lt.a);
        if (alpha == 0) continue;
        const auto& q = layers[k].picture->pixels();
        for (std::size_t i = 0; i < bytes; i += 4) {
            // The layer's own alpha times its tint's, out of 256 (x * 257 >> 16 divides by 255).
            const int a = (q[i + 3] * alpha * 257 + 32768) >> 16;
            // With both alphas full, a is (255 * 256 * 257 + 32768) >> 16 = 256, so the old colour
            // weighs 0 and the layer replaces it entirely.
            for (std::size_t c = 0; c < 3; ++c) {
                const int colour = (q[i + c] * over[c]) >> 8;
                out[i + c] = static_cast<std::uint8_t>((out[i + c] * (256 - a) + colour * a + 128) >> 8);
            }
        }
    }
}

GLuint SkyComposite::Texture(const std::vector<Layer>& layers) {
    Compose(layers, pixels_);
    const int w = layers.front().picture->width(), h = layers.front().picture->height();
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The default minifying filter expects mipmaps; capping the levels at 0 makes this
        // one-level texture complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both sizes start at 0, so the first call allocates; glTexSubImage2D needs storage that
    // already exists.
    if (w != width_ || h != height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        width_ = w;
        height_ = h;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    return texture_;
}

}  // namespace Render
