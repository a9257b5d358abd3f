/*
 * Keeps a root canvas's rectangle laid over the screen. Attaching makes sure there is a
 * RectTransform, which Refresh relies on, and registers the canvas with the event system until it
 * detaches. Enabling the canvas or setting its scale factor leads to Refresh, which leaves nested
 * canvases alone.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

void Canvas::Attached() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    EventSystem::current().Register(*this);
}

void Canvas::Detaching() {
    EventSystem::current().Unregister(*this);
}

void Canvas::OnEnable() {
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    if (factor <= 0.0f) return;
    scaleFactor_ = factor;
    Refresh();
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk does not stop at the first canvas found, so the outermost one wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

Rect Canvas::pixelRect() const {
    Vector2 screen = ScreenSize();
    return {0.0f, 0.0f, screen.x, screen.y};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    Vector2 screen = ScreenSize();
    if (auto* scaler = GetComponent<CanvasScaler>()) {
        // A positive factor from the scaler replaces one set by hand; otherwise the last one
        // stays, so the division below never meets zero.
        float factor = scaler->ScaleFactorFor(screen);
        if (factor > 0.0f) scaleFactor_ = factor;
    }
    // Centred on the screen, scaled so that its layout units cover the screen's pixels.
    Transform& t = transform();
    Vector3 centre(screen * 0.5f, 0.0f);
    Vector3 scale(scaleFactor_);
    // Each setter runs only on a difference, so a refresh that finds nothing changed writes
    // nothing.
    if (t.position() != centre) t.SetPosition(centre);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.rotation() != IdentityRotation()) t.SetRotation(IdentityRotation());
    RectTransform& r = *GetComponent<RectTransform>();
    // A 1920x1080 screen at factor 2 gives 960x540 layout units.
    Vector2 size = screen / scaleFactor_;
    if (r.pivot() != Vector2(0.5f)) r.SetPivot(Vector2(0.5f));
    if (r.anchorMin() != r.anchorMax()) r.SetAnchorMax(r.anchorMin());
    if (r.sizeDelta() != size) r.SetSizeDelta(size);
}

}  // namespace Engine::UI
