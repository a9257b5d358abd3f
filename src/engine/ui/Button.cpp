/*
 * Passes clicks on to the listeners only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick_.Invoke();
}

}  // namespace Engine::UI
