/*
 * Works out a rectangle from its anchors, pivot and size delta, and converts between anchored,
 * local and world positions. Nothing is cached: size() asks up the parent chain on each call, and
 * the anchored position is derived from the Transform's local position. Changing an anchor, pivot
 * or size would therefore shift anchored positions in the subtree, so those setters go through
 * ChangeKeepingLayout, which captures them before the change and restores them after it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine::UI {

// Anchored positions of a subtree, taken before a change and put back after it.
struct RectTransform::Layout {
    RectTransform* target;
    Vector2 anchored;
    std::vector<Layout> children;
};

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    RectTransform* parent = parentRectTransform();
    Vector2 parentSize = parent ? parent->size() : Vector2(0.0f);
    // In a parent 800 wide, anchors 0.25 and 0.75 with a delta of -20 give 800 × 0.5 - 20 = 380.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchorReference() const {
    RectTransform* parent = parentRectTransform();
    if (!parent) return Vector2(0.0f);
    Rect area = parent->rect();
    // In a parent spanning -100 to 100, anchors 0.5 and 1 with pivot 0.5 blend to 0.75, so the
    // reference lies at -100 + 200 × 0.75 = 50.
    Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return area.position() + area.size() * anchor;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return Vector2(p.x, p.y) - anchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    Vector2 local = anchorReference() + position;
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

RectTransform::Layout RectTransform::Capture() const {
    Layout layout{const_cast<RectTransform*>(this), anchoredPosition(), {}};
    Transform& t = transform();
    // A child without a RectTransform is left out together with everything below it.
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* child = t.GetChild(i).gameObject().GetComponent<RectTransform>())
            layout.children.push_back(child->Capture());
    return layout;
}

void RectTransform::Restore(const Layout& layout) {
    SetAnchoredPosition(layout.anchored);
    for (const Layout& child : layout.children) child.target->Restore(child);
}

template <class F>
void RectTransform::ChangeKeepingLayout(F&& change) {
    Layout before = Capture();
    change();
    Restore(before);
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    ChangeKeepingLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    ChangeKeepingLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(const Vector2& pivot) {
    ChangeKeepingLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    ChangeKeepingLayout([&] { sizeDelta_ = size; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRectTransform();
    Vector2 parentSize = parent ? parent->size() : Vector2(0.0f);
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = sizeDelta_;
    // The formula of size() solved for the delta: 300 wide in a parent of 400 with an anchor span
    // of 0.5 needs 300 - 200 = 100. The other axis keeps its delta.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

std::optional<Vector2> RectTransform::WorldToLocalPoint(const Vector2& world) const {
    // world.xy = A × local.xy + origin, with A the x and y columns of the local-to-world matrix.
    const Matrix4x4& m = transform().localToWorldMatrix();
    // The first index is the column, so b is what local y adds to world x.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A flattened matrix, such as one with a zero x scale, has no inverse, and the division below
    // would fail.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    Vector2 v = world - Vector2(m[3][0], m[3][1]);
    // The 2 × 2 inverse applied to v: with scale 2 and origin (10, 10), world (30, 50) gives local
    // (10, 20).
    return Vector2((d * v.x - b * v.y) / det, (a * v.y - c * v.x) / det);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    auto local = WorldToLocalPoint(screenPoint);
    if (!local) return false;
    Rect r = rect();
    // Edges inclusive on both sides: a point on the border of a button hits it.
    return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() && local->y <= r.yMax();
}

}  // namespace Engine::UI
