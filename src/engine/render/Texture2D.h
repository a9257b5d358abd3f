#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// An RGBA texture in memory: 4 bytes a pixel, rows from the bottom up (pixel (0, 0) is bottom-left).
// Shared by materials and sprites (std::shared_ptr); Destroy releases its pixels.
class Texture2D : public Object {
public:
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // width × height × 4 bytes, RGBA.
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Tells the host the pixels were changed, so that it uploads them again before the next draw.
    void Apply() { ++updateCount_; }
    // Counts the calls to Apply: a host compares it with the count it last uploaded.
    std::uint32_t updateCount() const { return updateCount_; }

protected:
    void ReleaseAsset() override { std::vector<std::uint8_t>().swap(pixels_); }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t updateCount_ = 0;
};

}  // namespace Engine
