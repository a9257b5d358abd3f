#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// A viewport over a larger content rectangle that the pointer drags along the enabled axes. The content
// never leaves the viewport uncovered when it is larger, and never leaves the viewport when smaller.
class ScrollRect final : public Behaviour, public IDragHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the scroll view's own rectangle unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }

    // Moves the content by `delta` in screen pixels, within its bounds; what it really moved.
    Vector2 ScrollBy(const Vector2& delta);

    void OnDrag(PointerEventData& eventData) override;

private:
    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
};

}  // namespace Engine::UI
