#pragma once
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A text drawn in the rectangle, placed by its alignment. The font is named; the host finds the face.
class Text final : public Graphic {
public:
    Text() : Graphic(kDefaultColor) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }

    // The dark grey of new texts.
    static constexpr Color kDefaultColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_;
};

}  // namespace Engine::UI
