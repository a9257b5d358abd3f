// stb's image reader (PNG and JPEG only) and writer, compiled here.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/platform/ImageChecks.h"
#include "engine/platform/ImageConversion.h"

namespace Engine {

namespace {

using ImageChecks::CheckSize;

// stb keeps rows top-down, textures bottom-up.
void CopyFlipped(const std::uint8_t* from, std::uint8_t* to, std::size_t width, std::size_t height) {
    // Four bytes per pixel. With a height of 3, source row 0 lands in row 2 and row 1 stays in
    // place. Flipping twice restores the image, so loading and encoding share this function; the
    // two buffers must not overlap.
    const std::size_t stride = width * 4;
    for (std::size_t y = 0; y < height; ++y)
        std::copy_n(from + y * stride, stride, to + (height - 1 - y) * stride);
}

// Gives the encoders a flipped copy, so the texture itself is left unchanged.
std::vector<std::uint8_t> TopDown(const Texture2D& texture) {
    CheckSize(static_cast<std::size_t>(texture.width()), static_cast<std::size_t>(texture.height()));
    std::vector<std::uint8_t> rows(texture.pixels().size());
    CopyFlipped(texture.pixels().data(), rows.data(), static_cast<std::size_t>(texture.width()),
                static_cast<std::size_t>(texture.height()));
    return rows;
}

// The writer may call this several times for one image, so each piece is added at the end. The
// context is the vector whose address the encoders pass.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::shared_ptr<Texture2D> ImageConversion::LoadImage(std::span<const std::uint8_t> bytes) {
    const char* kind = ImageChecks::IsPng(bytes) ? "PNG" : ImageChecks::IsJpeg(bytes) ? "JPEG" : nullptr;
    if (!kind) throw ImageFormatException("Not a PNG or JPEG image");
    const std::string failure = std::string("Cannot read the ") + kind + " image: ";
    // stb takes the length as an int; a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw ImageFormatException(failure + "too large");
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the dimensions, so CheckSize can refuse an image before its pixels are decoded
    // and memory is taken for them.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        throw ImageFormatException(failure + stbi_failure_reason());
    CheckSize(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    // The final 4 makes stb expand every image to four channels, as CopyFlipped expects; channels
    // still receives the count stored in the file.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) throw ImageFormatException(failure + stbi_failure_reason());
    auto texture = std::make_shared<Texture2D>(width, height);
    CopyFlipped(pixels, texture->pixels().data(), static_cast<std::size_t>(width),
                static_cast<std::size_t>(height));
    // The decoded buffer belongs to stb's allocator and is released here, once the rows are
    // copied.
    stbi_image_free(pixels);
    return texture;
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    std::vector<std::uint8_t> rows = TopDown(texture), bytes;
    // The last argument is the distance in bytes between rows, which are tightly packed.
    if (!stbi_write_png_to_func(AppendBytes, &bytes, texture.width(), texture.height(), 4, rows.data(),
                                texture.width() * 4))
        throw ImageFormatException("Cannot encode the PNG image");
    return bytes;
}

std::vector<std::uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    std::vector<std::uint8_t> rows = TopDown(texture), bytes;
    // Quality outside the range is pulled to its nearest end: 0 becomes 1 and 150 becomes 100.
    // JPEG has no alpha, so stb ignores the fourth channel.
    if (!stbi_write_jpg_to_func(AppendBytes, &bytes, texture.width(), texture.height(), 4, rows.data(),
                                std::clamp(quality, 1, 100)))
        throw ImageFormatException("Cannot encode the JPEG image");
    return bytes;
}

}  // namespace Engine
