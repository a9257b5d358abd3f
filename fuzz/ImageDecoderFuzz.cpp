// Fuzz target of the image decoder: any bytes either decode to a texture whose pixels match its size,
// which encodes back to a PNG of the same pixels, or fail with an ImageFormatException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/platform/ImageConversion.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<Engine::Texture2D> texture;
    try {
        texture = Engine::ImageConversion::LoadImage({data, size});
    } catch (const Engine::ImageFormatException&) {
        return 0;
    }
    Require(texture->width() > 0 && texture->height() > 0);
    Require(texture->pixels().size() == static_cast<std::size_t>(texture->width()) * texture->height() * 4);
    auto png = Engine::ImageConversion::EncodeToPNG(*texture);
    auto again = Engine::ImageConversion::LoadImage(png);
    Require(again->pixels() == texture->pixels());
    return 0;
}
