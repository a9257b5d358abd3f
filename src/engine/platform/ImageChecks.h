#pragma once
// What every image back-end checks before it decodes or encodes (ImageConversion.cpp with libpng and
// libjpeg; web/ImageConversionStb.cpp with stb in the web build).
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "engine/platform/ImageConversion.h"

namespace Engine::ImageChecks {

// Larger images are refused before they are decoded: a few hundred bytes of a downloaded file may
// declare any size. No picture the game shows needs more than a 4096 x 4096 texture (64 MB), and no side
// longer than the textures a GPU takes everywhere.
inline constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;
inline constexpr std::size_t kMaxSide = 8192;

inline bool SizeFits(std::size_t width, std::size_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

inline void CheckSize(std::size_t width, std::size_t height) {
    if (!SizeFits(width, height))
        throw ImageFormatException("Unsupported image size " + std::to_string(width) + " x " +
                                   std::to_string(height));
}

inline bool IsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

inline bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

}  // namespace Engine::ImageChecks
