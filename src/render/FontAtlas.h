#pragma once
#include "render/Gl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Math.h"

namespace Render {

// Text in the DejaVu Sans faces, rasterised by stb_truetype (the same on every host, no windowing
// library needed): glyphs rendered once per face and pixel size into one RGBA atlas texture (white, the
// glyph's coverage in alpha), and laid out into lines.
class FontAtlas {
public:
    // A glyph placed by a layout, in pixels from the top-left of the text block (y grows downwards).
    struct PlacedGlyph {
        Engine::Vector2 topLeft, size;
        Engine::Vector2 uvMin, uvMax;  // in the atlas; uvMin at the glyph's bottom-left
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        // Width of each line and the block's size, in pixels.
        std::vector<float> lineWidths;
        std::vector<int> lineOfGlyph;
        Engine::Vector2 size{0.0f};
        float lineHeight = 0.0f;
    };

    // Throws std::runtime_error when the DejaVu faces cannot be read.
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Lays out UTF-8 `text` in the face `font` names ("Bold" in the name picks the bold face) at
    // `pixelSize`; lines break at '\n' and, when `wrapWidth` > 0, between words that would pass it.
    Layout Lay(std::string_view text, const std::string& font, int pixelSize, float wrapWidth = 0.0f);
    GLuint texture() const { return texture_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct Glyph {
        int width = 0, height = 0;  // of the rendered cell (the line's full height)
        int advance = 0;
        Engine::Vector2 uvMin, uvMax;
    };
    using GlyphKey = std::tuple<int, int, char32_t>;  // face, pixel size, code point

    struct Face;
    // The face at a pixel size: its scale and line metrics.
    struct Sized {
        float scale = 0.0f;
        int ascent = 0;  // pixels above the baseline in a line's cell
        int height = 0;  // of the cell
        int lineSkip = 0;
    };

    Sized SizeOf(int face, int pixelSize) const;
    const Glyph& Find(int face, int pixelSize, char32_t codePoint);
    void Clear();

    std::vector<std::unique_ptr<Face>> faces_;
    std::map<GlyphKey, Glyph> glyphs_;
    GLuint texture_ = 0;
    int atlasSize_ = 1024;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace Render
