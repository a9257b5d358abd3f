#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/TextAnchor.h"

namespace Engine {

// A text label in the world, drawn by the host in the object's x-y plane: characterSize world units
// per ten points of fontSize, its anchor point at the object's position.
class TextMesh final : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 0;  // 0: the font's own size
    float characterSize_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    std::string font_;
};

}  // namespace Engine
