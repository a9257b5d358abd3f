#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when a pointer goes down and is released on its object without dragging.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
