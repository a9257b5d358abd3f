#include "engine/platform/ImageConversion.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

// A small JPEG whose frame header declares another size (the header is all a decoder reads first).
std::vector<std::uint8_t> JpegDeclaring(unsigned width, unsigned height) {
    auto bytes = ImageConversion::EncodeToJPG(Texture2D(8, 8), 50);
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] != 0xFF || (bytes[i + 1] != 0xC0 && bytes[i + 1] != 0xC2)) continue;
        bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
        bytes[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
        bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
        bytes[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
        return bytes;
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

// A picture larger than the game can use is refused from its header, before any pixel is decoded.
TEST(ImageConversionTest, AnImageDeclaringMorePixelsThanTheGameUsesIsRefusedUndecoded) {
    struct Case {
        unsigned width, height;
        bool fits;
    };
    for (const Case& c :
         {Case{8192, 8192, false}, Case{16384, 16, false}, Case{4097, 4096, false}, Case{64, 48, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto bytes = JpegDeclaring(c.width, c.height);
        if (c.fits) {
            auto texture = ImageConversion::LoadImage(bytes);  // damaged data decodes to what it can
            EXPECT_EQ(texture->width(), static_cast<int>(c.width));
        } else {
            EXPECT_THROW(ImageConversion::LoadImage(bytes), ImageFormatException);
        }
    }
}

}  // namespace
