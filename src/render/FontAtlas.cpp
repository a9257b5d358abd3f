#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/platform/File.h"

// The rasteriser's functions stay private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace Render {

namespace {

// The atlas's texels. On the desktop one byte, the coverage, sampled as white with that alpha through
// a swizzle: a quarter of the memory of RGBA. WebGL 2 has no swizzle: there they are white, with the
// coverage in alpha. Either way filtering at a glyph's edge fades its alpha without darkening its colour.
#ifdef __EMSCRIPTEN__
constexpr std::size_t kTexelBytes = 4;
constexpr GLint kInternalFormat = GL_RGBA8;
constexpr GLenum kFormat = GL_RGBA;
constexpr GLfloat kEmpty[4] = {1.0f, 1.0f, 1.0f, 0.0f};
#else
constexpr std::size_t kTexelBytes = 1;
constexpr GLint kInternalFormat = GL_R8;
constexpr GLenum kFormat = GL_RED;
constexpr GLfloat kEmpty[4] = {0.0f, 0.0f, 0.0f, 0.0f};
#endif

constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 256;

// The DejaVu faces: the folder $MOLEHOP_FONT_DIR names, else the usual system folders.
std::string FindFont(const char* file) {
    std::vector<std::filesystem::path> folders;
    if (const char* dir = std::getenv("MOLEHOP_FONT_DIR")) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/share/fonts/TTF");
    folders.emplace_back("/usr/share/fonts/dejavu");
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::exists(folder / file, error)) return (folder / file).string();
    }
    throw std::runtime_error(std::string("font not found: ") + file + " (install fonts-dejavu-core)");
}

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(ok ? cp : 0xfffd);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Fills `texture` with no coverage. A clear through a framebuffer: no texels are made on this side, nor
// copied over. Leaves the GL state as it found it.
void ClearToEmpty(GLuint texture) {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    GLfloat clearColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(kEmpty[0], kEmpty[1], kEmpty[2], kEmpty[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glDeleteFramebuffers(1, &framebuffer);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

// A font file and stb_truetype's view of it (which reads the file's bytes in place). Mapped, not read:
// only the tables and glyphs the text uses are ever loaded, a small part of each face's 700 kB.
struct FontAtlas::Face {
    Engine::MappedFile file;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    explicit Face(const std::string& path) {
        const bool mapped = !file.Open(path) && !file.bytes().empty();
        const unsigned char* bytes = file.bytes().data();
        int offset = mapped ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&info, bytes, offset))
            throw std::runtime_error("font cannot be read: " + path);
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    }
};

FontAtlas::FontAtlas() {
    faces_.push_back(std::make_unique<Face>(FindFont("DejaVuSans.ttf")));
    faces_.push_back(std::make_unique<Face>(FindFont("DejaVuSans-Bold.ttf")));
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, kInternalFormat, atlasSize_, atlasSize_, 0, kFormat, GL_UNSIGNED_BYTE,
                 nullptr);
#ifndef __EMSCRIPTEN__
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One level only: complete under the samplers' mipmapped filtering too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ClearToEmpty(texture_);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

void FontAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ClearToEmpty(texture_);
}

FontAtlas::Sized FontAtlas::SizeOf(int face, int pixelSize) const {
    // The pixel size is the em square's, as a point size at 72 dots an inch.
    const Face& f = *faces_[static_cast<std::size_t>(face)];
    Sized sized;
    sized.scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
    sized.ascent = static_cast<int>(std::ceil(static_cast<float>(f.ascent) * sized.scale));
    int descent = static_cast<int>(std::ceil(static_cast<float>(-f.descent) * sized.scale));
    sized.height = sized.ascent + descent;
    sized.lineSkip =
        static_cast<int>(std::ceil(static_cast<float>(f.ascent - f.descent + f.lineGap) * sized.scale));
    return sized;
}

const FontAtlas::Glyph& FontAtlas::Find(int face, int pixelSize, char32_t codePoint) {
    GlyphKey key{face, pixelSize, codePoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const stbtt_fontinfo& info = faces_[static_cast<std::size_t>(face)]->info;
    const Sized sized = SizeOf(face, pixelSize);
    auto cp = static_cast<int>(codePoint);
    if (stbtt_FindGlyphIndex(&info, cp) == 0) cp = '?';
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    glyph.advance = static_cast<int>(std::lround(static_cast<float>(advance) * sized.scale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, sized.scale, sized.scale, &x0, &y0, &x1, &y1);
    if (cp != ' ' && x1 > x0 && y1 > y0) {
        // The glyph's cell: the line's full height, the advance wide (or the ink, when it reaches
        // further), the glyph's coverage drawn at its bearing on the baseline.
        int left = std::max(0, x0);
        glyph.width = std::max(glyph.advance, left + (x1 - x0));
        glyph.height = sized.height;
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
        stbtt_MakeCodepointBitmap(&info, coverage.data(), x1 - x0, y1 - y0, x1 - x0, sized.scale, sized.scale,
                                  cp);
        if (shelfX_ + glyph.width + kPadding > atlasSize_) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        if (shelfY_ + glyph.height > atlasSize_) {  // full: start again with what is asked from now on
            Clear();
        }
        // Empty texels with the coverage in their last byte. The atlas is filled from its top row down;
        // GL's rows run bottom-up, so the cell's rows are flipped.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(glyph.width) * glyph.height * kTexelBytes,
                                       255);
        for (std::size_t i = kTexelBytes - 1; i < rows.size(); i += kTexelBytes) rows[i] = 0;
        for (int y = 0; y < y1 - y0; ++y) {
            int cellY = sized.ascent + y0 + y;
            if (cellY < 0 || cellY >= glyph.height) continue;
            for (int x = 0; x < x1 - x0 && left + x < glyph.width; ++x)
                rows[(static_cast<std::size_t>(glyph.height - 1 - cellY) * glyph.width + left + x) *
                         kTexelBytes +
                     kTexelBytes - 1] = coverage[static_cast<std::size_t>(y) * (x1 - x0) + x];
        }
        int bottom = atlasSize_ - shelfY_ - glyph.height;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, bottom, glyph.width, glyph.height, kFormat,
                        GL_UNSIGNED_BYTE, rows.data());
        auto size = static_cast<float>(atlasSize_);
        glyph.uvMin = {shelfX_ / size, bottom / size};
        glyph.uvMax = {(shelfX_ + glyph.width) / size, (bottom + glyph.height) / size};
        shelfX_ += glyph.width + kPadding;
        shelfHeight_ = std::max(shelfHeight_, glyph.height);
    }
    return glyphs_.emplace(key, glyph).first->second;
}

FontAtlas::Layout FontAtlas::Lay(std::string_view text, const std::string& font, int pixelSize,
                                 float wrapWidth) {
    Layout layout;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    int face = font.find("Bold") != std::string::npos || font.find("bold") != std::string::npos ? 1 : 0;
    const Sized sized = SizeOf(face, pixelSize);
    const stbtt_fontinfo& info = faces_[static_cast<std::size_t>(face)]->info;
    layout.lineHeight = static_cast<float>(sized.lineSkip);
    std::vector<char32_t> codes = Decode(text);

    float x = 0.0f;
    int line = 0;
    std::size_t lineStart = 0;         // first glyph of the line in layout.glyphs
    std::size_t lastBreak = SIZE_MAX;  // glyph index just after the last space of the line
    float widthAtBreak = 0.0f;
    auto newLine = [&] {
        layout.lineWidths.push_back(x);
        ++line;
        x = 0.0f;
        lineStart = layout.glyphs.size();
        lastBreak = SIZE_MAX;
    };
    char32_t previous = 0;
    for (char32_t c : codes) {
        if (c == '\n') {
            newLine();
            previous = 0;
            continue;
        }
        const Glyph& g = Find(face, pixelSize, c);
        if (previous)
            x += std::round(static_cast<float>(stbtt_GetCodepointKernAdvance(
                                &info, static_cast<int>(previous), static_cast<int>(c))) *
                            sized.scale);
        previous = c;
        if (wrapWidth > 0.0f && x + g.advance > wrapWidth && c != ' ' && layout.glyphs.size() > lineStart) {
            if (lastBreak != SIZE_MAX && lastBreak > lineStart) {
                // Move the last word down to a new line.
                float shift = layout.glyphs[lastBreak].topLeft.x;
                std::vector<PlacedGlyph> word(layout.glyphs.begin() + static_cast<std::ptrdiff_t>(lastBreak),
                                              layout.glyphs.end());
                layout.glyphs.resize(lastBreak);
                layout.lineOfGlyph.resize(lastBreak);
                float wordEnd = x;
                x = widthAtBreak;
                newLine();
                for (PlacedGlyph& w : word) {
                    w.topLeft.x -= shift;
                    w.topLeft.y = line * layout.lineHeight;
                    layout.glyphs.push_back(w);
                    layout.lineOfGlyph.push_back(line);
                }
                x = wordEnd - shift;
            } else {
                newLine();
            }
        }
        if (c == ' ') {
            lastBreak = layout.glyphs.size();
            widthAtBreak = x;
        }
        if (g.width > 0) {
            layout.glyphs.push_back({{x, line * layout.lineHeight},
                                     {static_cast<float>(g.width), static_cast<float>(g.height)},
                                     g.uvMin,
                                     g.uvMax});
            layout.lineOfGlyph.push_back(line);
        }
        x += static_cast<float>(g.advance);
    }
    layout.lineWidths.push_back(x);
    float width = 0.0f;
    for (float w : layout.lineWidths) width = std::max(width, w);
    layout.size = {width, layout.lineWidths.size() * layout.lineHeight};
    return layout;
}

}  // namespace Render
