#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace Engine::UI {

class RectTransform;

// The root of a UI: its children are drawn over the screen (screen-space overlay). A root canvas lays its
// own rectangle over the whole screen, scaled by its scale factor, so that world coordinates below it
// are screen pixels and layout units are pixels / scaleFactor. A canvas below another one is part of it.
class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    static constexpr float kDefaultReferencePixelsPerUnit = 100.0f;

    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
    // Canvases with a higher order are drawn over those with a lower one, and take presses first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Layout units to pixels; a CanvasScaler on the object sets it, else it is settable (1 at start).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    // The screen area it covers, in pixels.
    Rect pixelRect() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas();

    // Lays a root canvas over the screen as it is now (the event system does it every frame).
    void Refresh();

    void OnEnable() override;

protected:
    void Attached() override;
    void Detaching() override;

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = kDefaultReferencePixelsPerUnit;
};

}  // namespace Engine::UI
