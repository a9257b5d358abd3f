/*
 * Each node is registered with two placements, and one shared pass applies the set that matches
 * the window, together with the scaler's reference size.
 */
#include "app/OrientedLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

bool OrientedLayout::Landscape() {
    // A square window counts as portrait.
    return Screen::width() > Screen::height();
}

void OrientedLayout::SetScaler(UI::CanvasScaler& scaler) {
    scaler.SetUiScaleMode(UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetScreenMatchMode(UI::CanvasScaler::ScreenMatchMode::Expand);
    scaler_ = Ref<UI::CanvasScaler>(scaler);
    // Forced, because an earlier Update may have recorded this shape already, and the new scaler
    // would then get no reference size until the window flips.
    Apply(true);
}

void OrientedLayout::Place(GameObject& node, Placement portrait, Placement landscape) {
    auto* rect = node.GetComponent<UI::RectTransform>();
    if (!rect) rect = &node.AddComponent<UI::RectTransform>();
    entries_.push_back({Ref<UI::RectTransform>(*rect), portrait, landscape});
    Put(*rect, Landscape() ? landscape : portrait);
}

void OrientedLayout::Put(UI::RectTransform& rect, const Placement& placement) {
    rect.SetAnchorMin(placement.anchor);
    rect.SetAnchorMax(placement.anchor);
    rect.SetAnchoredPosition(placement.position);
}

void OrientedLayout::Apply(bool always) {
    bool landscape = Landscape();
    // An empty optional equals neither true nor false, so the first pass is never skipped.
    if (!always && landscape_ == landscape) return;
    landscape_ = landscape;
    if (scaler_) scaler_->SetReferenceResolution(landscape ? landscapeReference : portraitReference);
    for (const Entry& entry : entries_)
        if (entry.rect) Put(*entry.rect, landscape ? entry.landscape : entry.portrait);
}
