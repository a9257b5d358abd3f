/*
 * Turns PNG and JPEG bytes into RGBA textures and encodes textures back. Loading picks a decoder
 * by the leading bytes, and both decoders refuse an oversized image after its header is read but
 * before its pixels are decoded. Textures keep their bottom row first while the files start at the
 * top, so each path flips the rows. libpng failures come back as return values, libjpeg failures
 * as a long jump turned into a false result; both end as ImageFormatException.
 */
#include "engine/platform/ImageConversion.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "engine/platform/ImageChecks.h"

namespace Engine {

namespace {

using ImageChecks::CheckSize;
using ImageChecks::IsJpeg;
using ImageChecks::IsPng;
using ImageChecks::SizeFits;

std::shared_ptr<Texture2D> LoadPng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageFormatException(std::string("Cannot read the PNG image: ") + image.message);
    image.format = PNG_FORMAT_RGBA;
    // Between the begin and finish calls the image owns libpng's read state, which the finish call
    // releases itself. A refused size leaves before that call, so the state is freed here.
    try {
        CheckSize(image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative stride stores the rows bottom-up, as textures keep them.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels().data(), stride, nullptr))
        throw ImageFormatException(std::string("Cannot read the PNG image: ") + image.message);
    return texture;
}

// libjpeg reports errors by a long jump; the functions that set the jump point hold no C++ objects.
struct JpegError {
    // Stays the first member: OnJpegError casts the library's pointer to this manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces the library's default handler, which would exit the process. It must not return, so it
// saves the message in the caller's JpegError and jumps back to the setjmp.
void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// The library's warnings about damaged data (it decodes what it can) would go to the standard error.
void IgnoreJpegWarning(j_common_ptr) {}

// Lives in LoadJpeg rather than in DecodeJpeg, so a long jump never skips the destructor of its
// vector.
struct JpegDecoded {
    std::vector<std::uint8_t> pixels;  // RGBA, rows top-down
    unsigned width = 0;
    unsigned height = 0;
};

bool DecodeJpeg(std::span<const std::uint8_t> bytes, JpegDecoded* out, JpegError* error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = OnJpegError;
    error->manager.output_message = IgnoreJpegWarning;
    // Returns 0 when the jump point is set, and 1 when OnJpegError lands here. It has to precede
    // the library calls below, since any of them may report an error.
    if (setjmp(error->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The header alone gives the size, so an excessive one is refused before the output buffer is
    // allocated. The message is written by hand because no library error was raised.
    if (!SizeFits(info.image_width, info.image_height)) {
        std::snprintf(error->message, sizeof error->message, "Unsupported image size %u x %u",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, which resets this to a default, and before decompression
    // starts. It gives four bytes per pixel, with opaque alpha.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out->width = info.output_width;
    out->height = info.output_height;
    out->pixels.resize(std::size_t{out->width} * out->height * 4);
    // Each read advances output_scanline by the row it delivered. With a width of 3, row 2 starts
    // at byte 2 * 3 * 4 = 24.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->pixels.data() + std::size_t{info.output_scanline} * out->width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct JpegEncoded {
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

bool EncodeJpeg(const Texture2D& texture, int quality, JpegEncoded* out, JpegError* error) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = OnJpegError;
    if (setjmp(error->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // Because data starts null, the library allocates the buffer itself with malloc; EncodeToJPG
    // copies the bytes out and releases it with std::free.
    jpeg_mem_dest(&info, &out->data, &out->size);
    info.image_width = static_cast<JDIMENSION>(texture.width());
    info.image_height = static_cast<JDIMENSION>(texture.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on in_color_space, so it is set first; the quality then adjusts the
    // tables made here.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t{info.image_width} * 4;
    while (info.next_scanline < info.image_height) {
        // The file's first row is the texture's top row.
        std::size_t textureRow = info.image_height - 1 - info.next_scanline;
        auto row = const_cast<JSAMPROW>(texture.pixels().data() + textureRow * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

std::shared_ptr<Texture2D> LoadJpeg(std::span<const std::uint8_t> bytes) {
    JpegDecoded decoded;
    JpegError error{};
    if (!DecodeJpeg(bytes, &decoded, &error))
        throw ImageFormatException(std::string("Cannot read the JPEG image: ") + error.message);
    auto texture =
        std::make_shared<Texture2D>(static_cast<int>(decoded.width), static_cast<int>(decoded.height));
    const std::size_t stride = std::size_t{decoded.width} * 4;
    // Flips the rows: with a height of 3, decoded row 0 lands in texture row 2, and row 2 in row
    // 0.
    for (std::size_t y = 0; y < decoded.height; ++y)
        std::copy_n(decoded.pixels.data() + y * stride, stride,
                    texture->pixels().data() + (decoded.height - 1 - y) * stride);
    return texture;
}

}  // namespace

// The content decides the format. Input too short for either signature, empty input included, ends
// in the exception.
std::shared_ptr<Texture2D> ImageConversion::LoadImage(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return LoadPng(bytes);
    if (IsJpeg(bytes)) return LoadJpeg(bytes);
    throw ImageFormatException("Not a PNG or JPEG image");
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    // A negative side would become a huge unsigned number here, so it is refused just like zero.
    CheckSize(static_cast<std::size_t>(texture.width()), static_cast<std::size_t>(texture.height()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width());
    image.height = static_cast<png_uint_32>(texture.height());
    image.format = PNG_FORMAT_RGBA;
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With no output buffer this pass only measures the encoded size; the second call below does
    // the writing.
    if (!png_image_write_get_memory_size(image, size, 0, texture.pixels().data(), stride, nullptr))
        throw ImageFormatException(std::string("Cannot encode the PNG image: ") + image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, texture.pixels().data(), stride, nullptr))
        throw ImageFormatException(std::string("Cannot encode the PNG image: ") + image.message);
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    CheckSize(static_cast<std::size_t>(texture.width()), static_cast<std::size_t>(texture.height()));
    JpegEncoded encoded;
    JpegError error{};
    // Out-of-range qualities are clamped, not refused: 0 becomes 1 and 150 becomes 100.
    bool ok = EncodeJpeg(texture, std::clamp(quality, 1, 100), &encoded, &error);
    std::vector<std::uint8_t> bytes;
    if (ok) bytes.assign(encoded.data, encoded.data + encoded.size);
    std::free(encoded.data);
    if (!ok) throw ImageFormatException(std::string("Cannot encode the JPEG image: ") + error.message);
    return bytes;
}

}  // namespace Engine
