#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when a dragging pointer is released.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
