#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "render/RenderContext.h"

namespace Engine {
class Runtime;
class Transform;
namespace UI {
class Canvas;
class Dropdown;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Render {

// Draws the UI canvases over the screen, lowest sorting order first, each in the order of its
// hierarchy (later objects over earlier ones): images (simple, or filled horizontally, vertically or
// radially), texts in their rectangles (the content of a scroll view within its viewport), and the
// option list of an open drop-down on top.
class UiRenderer {
public:
    explicit UiRenderer(RenderContext& context) : context_(context) {}

    void Draw(const Engine::Runtime& runtime, int width, int height);

    // The rows of an open drop-down's list in screen pixels (x, y bottom-left, w, h), top row first.
    static std::vector<Engine::Vector4> OptionRows(const Engine::UI::Dropdown& dropdown);
    // A press of the primary pointer at `at` (pixels, origin bottom-left) on the option of an open
    // drop-down's list chooses it, as the list is drawn by this renderer; the hosts route their presses
    // here. False when no option is there.
    static bool PressOptionAt(Engine::Runtime& runtime, const Engine::Vector2& at);

private:
    void DrawNode(Engine::Transform& node);
    // The scissor rectangle, in pixels: x0, y0, x1, y1.
    void SetClip(const Engine::Vector4& clip);
    void DrawImage(const Engine::UI::Image& image);
    void DrawText(const Engine::UI::Text& text);
    void DrawDropdownList(const Engine::UI::Dropdown& dropdown);
    void TextInRect(const std::string& text, const std::string& font, int pixelSize, int alignment,
                    const Engine::Vector2& min, const Engine::Vector2& max, const Engine::Color& color);

    RenderContext& context_;
    std::vector<const Engine::UI::Dropdown*> openDropdowns_;
    Engine::Vector4 clip_{0.0f};
};

}  // namespace Render
