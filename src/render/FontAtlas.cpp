#include "render/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Render {

namespace {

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

// Fills `texture` with white, transparent texels, so that filtering at a glyph's edge fades its alpha
// without darkening its colour. A clear through a framebuffer: no texels are made on this side, nor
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
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glDeleteFramebuffers(1, &framebuffer);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

FontAtlas::FontAtlas() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    facePaths_ = {FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf")};
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One level only: complete under the samplers' mipmapped filtering too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ClearToEmpty(texture_);
}

FontAtlas::~FontAtlas() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    glDeleteTextures(1, &texture_);
    TTF_Quit();
}

void FontAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ClearToEmpty(texture_);
}

TTF_Font* FontAtlas::Face(int face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(facePaths_[face].c_str(), pixelSize);
    if (!font) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

const FontAtlas::Glyph& FontAtlas::Find(int face, int pixelSize, char32_t codePoint) {
    GlyphKey key{face, pixelSize, codePoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    TTF_Font* font = Face(face, pixelSize);
    if (!TTF_GlyphIsProvided32(font, codePoint)) codePoint = '?';
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &glyph.advance);
    SDL_Surface* rendered =
        codePoint == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font, codePoint, {255, 255, 255, 255});
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface) {
        glyph.width = surface->w;
        glyph.height = surface->h;
        if (shelfX_ + glyph.width + kPadding > atlasSize_) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        if (shelfY_ + glyph.height > atlasSize_) {  // full: start again with what is asked from now on
            Clear();
        }
        // The atlas is filled from its top row down; GL's rows run bottom-up, so glyph rows are flipped.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(glyph.width) * glyph.height * 4);
        for (int y = 0; y < glyph.height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::copy(src, src + glyph.width * 4, rows.begin() + (glyph.height - 1 - y) * glyph.width * 4);
        }
        int bottom = atlasSize_ - shelfY_ - glyph.height;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, bottom, glyph.width, glyph.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, rows.data());
        auto size = static_cast<float>(atlasSize_);
        glyph.uvMin = {shelfX_ / size, bottom / size};
        glyph.uvMax = {(shelfX_ + glyph.width) / size, (bottom + glyph.height) / size};
        shelfX_ += glyph.width + kPadding;
        shelfHeight_ = std::max(shelfHeight_, glyph.height);
        SDL_FreeSurface(surface);
    }
    return glyphs_.emplace(key, glyph).first->second;
}

FontAtlas::Layout FontAtlas::Lay(std::string_view text, const std::string& font, int pixelSize,
                                 float wrapWidth) {
    Layout layout;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    int face = font.find("Bold") != std::string::npos || font.find("bold") != std::string::npos ? 1 : 0;
    TTF_Font* ttf = Face(face, pixelSize);
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(ttf));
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
        if (previous) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(ttf, previous, c));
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
