#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Engine {

// Bytes that are not an image this engine reads (PNG or JPEG), or a texture that cannot be encoded.
class ImageFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Image files to textures and back.
class ImageConversion {
public:
    // A PNG or JPEG file (told apart by its signature) as an RGBA texture.
    static std::shared_ptr<Texture2D> LoadImage(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
    // `quality` 1..100.
    static std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
};

}  // namespace Engine
