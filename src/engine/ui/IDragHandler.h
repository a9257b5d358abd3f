#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when a dragging pointer moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
