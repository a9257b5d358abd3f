#pragma once
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace Engine::UI {

// The rectangle of a UI object, laid out in its parent's rectangle. It drives the object's Transform:
// the local position is the anchor reference point (the anchors' rectangle in the parent, blended by the
// pivot) plus the anchored position. Under a screen-space canvas, world coordinates are screen pixels.
// When a rectangle changes, its children keep their anchored positions, so authored layouts stretch
// with their parents.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    // Normalised in the own rectangle: (0.5, 0.5) is the centre, (0.5, 1) the middle of the top edge.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);
    // The size beyond the anchors' rectangle: the size itself when both anchors are at one point.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // In the own local space: the minimum corner is -pivot × size.
    Rect rect() const;
    Vector2 size() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The world point in the own rectangle's plane, in local coordinates (x and y only: the rectangle is
    // flat, so a zero z scale does not matter); empty when the rectangle is seen edge-on.
    std::optional<Vector2> WorldToLocalPoint(const Vector2& world) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // The parent's rectangle component, when the parent has one.
    RectTransform* parentRectTransform() const;

private:
    struct Layout;
    Layout Capture() const;
    void Restore(const Layout& layout);
    template <class F>
    void ChangeKeepingLayout(F&& change);
    Vector2 anchorReference() const;

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
};

}  // namespace Engine::UI
