#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {
class Sprite;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

// Building blocks of the screens' layouts, in layout units of the canvas.
namespace UiNodes {

Engine::UI::RectTransform& RectOf(Engine::GameObject& object);
// A node anchored at `anchor` of its parent (0 to 1 each way), at `position` from there, `size` big.
Engine::GameObject& Node(const std::string& name, Engine::GameObject& parent, Engine::Vector2 anchor,
                         Engine::Vector2 position, Engine::Vector2 size);
// A node over the whole of its parent.
Engine::GameObject& Stretched(const std::string& name, Engine::GameObject& parent);
Engine::UI::Image& Fill(Engine::GameObject& object, const Engine::Color& color,
                        std::shared_ptr<Engine::Sprite> sprite = nullptr);
Engine::UI::Text& Label(Engine::GameObject& object, const std::string& text, int fontSize,
                        const Engine::Color& color = Engine::Color::white());
Engine::UI::Text& LabelNode(const std::string& name, Engine::GameObject& parent, Engine::Vector2 anchor,
                            Engine::Vector2 position, Engine::Vector2 size, const std::string& text,
                            int fontSize, const Engine::Color& color = Engine::Color::white());
// A button that shrinks while pressed, with its caption (when given) drawn over its picture.
Engine::UI::Button& MakeButton(const std::string& name, Engine::GameObject& parent, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size, const Engine::Color& color,
                               const std::string& caption, std::function<void()> onClick,
                               std::shared_ptr<Engine::Sprite> sprite = nullptr, int captionSize = 48);

}  // namespace UiNodes
