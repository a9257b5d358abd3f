/*
 * Gives a button its click sound, its press scaling and a delayed start of its idle animation.
 * Start schedules StartIdle only when the object has an Animator, while both pointer handlers go
 * through ScaleTo whether or not it has one.
 */
#include "screens/BtnClickPlaySound.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"
#include "gameplay/catalogue/SoundManager.h"

void BtnClickPlaySound::Start() {
    if (!GetComponent<Engine::Animator>()) return;
    Invoke([this] { StartIdle(); }, Engine::Random::Effects().Range(0.1f, 2.0f));
}

void BtnClickPlaySound::StartIdle() {
    if (auto* animator = GetComponent<Engine::Animator>()) animator->SetEnabled(true);
    if (effRing) effRing->SetActive(true);
}

void BtnClickPlaySound::OnPointerDown(Engine::UI::PointerEventData&) {
    SoundManager::Play(SoundEffect::Click);
    ScaleTo(0.85f);
}

void BtnClickPlaySound::OnPointerUp(Engine::UI::PointerEventData&) {
    ScaleTo(1.0f);
}

void BtnClickPlaySound::ScaleTo(float size) {
    Engine::Vector3 target = transform().localScale();
    // Only a positive x takes the new size; otherwise the target stays the current scale and the
    // tween changes nothing. Release goes to 1, not to a remembered size.
    if (target.x > 0.0f) target = Engine::Vector3(size, size, 0.0f);
    // In real time: the pause button must grow back while the game is paused.
    Engine::DOScale(transform(), target, 0.1f)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetLink(gameObject());
}
