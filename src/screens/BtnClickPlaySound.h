#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Engine::UI {
struct PointerEventData;
}  // namespace Engine::UI

// Press feedback of a button: it shrinks while pressed and grows back on release. Its idle animation
// (the animator on its object) starts after a random delay, so the buttons of a screen move out of step.
class BtnClickPlaySound : public Engine::MonoBehaviour,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler {
public:
    Engine::Ref<Engine::GameObject> effRing;  // optional ring effect shown with the idle animation

    void Start() override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

private:
    void StartIdle();
    // A button mirrored by a negative x scale keeps its scale.
    void ScaleTo(float size);
};
