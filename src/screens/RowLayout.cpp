/*
 * Pins each child to the top centre of the parent and offsets it downwards by its child index, so
 * with a rowHeight of 220 the child at index 2 sits at -440. It runs every LateUpdate, so added,
 * removed or reordered rows fall into place without a call.
 */
#include "screens/RowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using Engine::UI::RectTransform;

void RowLayout::Arrange() {
    Engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        auto* row = self.GetChild(i).gameObject().GetComponent<RectTransform>();
        if (!row) continue;
        row->SetAnchorMin({0.5f, 1.0f});
        row->SetAnchorMax({0.5f, 1.0f});
        row->SetPivot({0.5f, 1.0f});
        row->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
    }
}
