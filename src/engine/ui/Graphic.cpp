#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Graphic::Attached() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    EventSystem::current();  // pointer presses reach the UI from the first frame on
}

RectTransform& Graphic::rectTransform() const {
    return *GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace Engine::UI
