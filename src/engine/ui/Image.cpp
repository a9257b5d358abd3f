/*
 * Holds the Image setters that compute something: the size taken from the sprite and the bounded
 * fill amount.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Image::SetNativeSize() {
    if (!sprite_) return;
    Canvas* c = canvas();
    float referencePixelsPerUnit = c ? c->referencePixelsPerUnit() : Canvas::kDefaultReferencePixelsPerUnit;
    // A sprite 64 pixels wide at 50 pixels per unit, with a reference of 100, becomes 128 wide.
    float scale = referencePixelsPerUnit / sprite_->pixelsPerUnit();
    RectTransform& r = rectTransform();
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta(sprite_->rect().size() * scale);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace Engine::UI
