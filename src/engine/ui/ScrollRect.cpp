#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine::UI {

namespace {

// The rectangle's bounds in screen pixels.
Rect ScreenBounds(const RectTransform& r) {
    auto corners = r.GetWorldCorners();
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The move along one axis that keeps the content covering a smaller view, or inside a larger one.
float Limit(float wanted, float viewMin, float viewMax, float contentMin, float contentMax) {
    float a = viewMax - contentMax, b = viewMin - contentMin;
    return std::clamp(wanted, std::min(a, b), std::max(a, b));
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (auto* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::ScrollBy(const Vector2& delta) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return Vector2(0.0f);
    Rect view = ScreenBounds(*v), area = ScreenBounds(*c);
    Vector2 move(horizontal_ ? Limit(delta.x, view.xMin(), view.xMax(), area.xMin(), area.xMax()) : 0.0f,
                 vertical_ ? Limit(delta.y, view.yMin(), view.yMax(), area.yMin(), area.yMax()) : 0.0f);
    // The move is in pixels; the content's position is in its parent's space.
    Transform& t = c->transform();
    Vector3 world = t.position();
    t.SetPosition({world.x + move.x, world.y + move.y, world.z});
    return move;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled()) ScrollBy(eventData.delta);
}

}  // namespace Engine::UI
