#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when a pointer pressed on its object starts moving (beyond the drag threshold).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
