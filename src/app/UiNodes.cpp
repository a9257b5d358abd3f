/*
 * Builds pieces of a screen in code: placed nodes, and the images, texts and buttons on them. Node
 * and Stretched create a child object and set its rectangle, Fill and Label add a component to an
 * object that exists, and LabelNode and MakeButton combine these. The returned references let a
 * caller adjust the result further.
 */
#include "app/UiNodes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BtnClickPlaySound.h"

using namespace Engine;
using Engine::UI::Button;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;

namespace UiNodes {

// Reuses a rectangle the object already has, so calling it again does not add a second one.
RectTransform& RectOf(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : object.AddComponent<RectTransform>();
}

GameObject& Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    auto& node = GameObject::Create(name, &parent.transform());
    RectTransform& rect = RectOf(node);
    // Both anchors are the same point of the parent, so the node keeps the size given here instead
    // of stretching with the parent.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

GameObject& Stretched(const std::string& name, GameObject& parent) {
    auto& node = GameObject::Create(name, &parent.transform());
    RectTransform& rect = RectOf(node);
    // Anchors at opposite corners with no extra size make the node cover its parent and follow its
    // size.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return node;
}

Image& Fill(GameObject& object, const Color& color, std::shared_ptr<Sprite> sprite) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    return image;
}

Text& Label(GameObject& object, const std::string& text, int fontSize, const Color& color) {
    auto& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // Text takes no pointer hits, so a caption lying over a button does not catch the taps meant
    // for it.
    label.SetRaycastTarget(false);
    return label;
}

Text& LabelNode(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                const std::string& text, int fontSize, const Color& color) {
    return Label(Node(name, parent, anchor, position, size), text, fontSize, color);
}

Button& MakeButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const Color& color, const std::string& caption,
                   std::function<void()> onClick, std::shared_ptr<Sprite> sprite, int captionSize) {
    auto& object = Node(name, parent, anchor, position, size);
    Fill(object, color, std::move(sprite));
    auto& button = object.AddComponent<Button>();
    // Calling an empty std::function throws, so a button without an action gets no listener; it
    // still gets the click sound component.
    if (onClick) button.onClick().AddListener(std::move(onClick));
    object.AddComponent<BtnClickPlaySound>();
    // The caption sits on a child that covers the button, apart from the button's own Image. An
    // empty caption makes no child.
    if (!caption.empty()) Label(Stretched("Caption", object), caption, captionSize);
    return button;
}

}  // namespace UiNodes
