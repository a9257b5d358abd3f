#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component that is told when a pointer goes down on its object (or a child with no handler of its own).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
