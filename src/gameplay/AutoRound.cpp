/*
 * Resets its rotation on enable, then turns by velocity times speed.
 */
#include "gameplay/AutoRound.h"

void AutoRound::OnEnable() {
    transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void AutoRound::Update() {
    if (isRound) transform().Rotate(velocity * speed * Engine::Time::deltaTime());
}
