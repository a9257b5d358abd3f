#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

// Something drawn in a canvas: a colour over its rectangle. A raycast target takes pointer presses over
// its rectangle (and hides what lies below it from them).
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform& rectTransform() const;
    // The nearest canvas above it (its own included), or null outside any canvas.
    Canvas* canvas() const;

protected:
    explicit Graphic(const Color& color = Color::white()) : color_(color) {}
    // Gives the object a rectangle when it has none.
    void Attached() override;

private:
    Color color_;
    bool raycastTarget_ = true;
};

}  // namespace Engine::UI
