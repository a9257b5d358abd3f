#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when the pointer that went down on its object is released, wherever it is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
