/*
 * Tracks whether a control is held: a press sets the flag, while a release, disabling or loss of
 * interactivity clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace Engine::UI {

void Selectable::Awake() {
    if (!targetGraphic_.wasSet()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, unlike the press.
    pressed_ = false;
}

}  // namespace Engine::UI
