/*
 * Resets the local rotation at every enable, then turns by velocity times speed per second of game
 * time.
 */
#include "gameplay/AutoRound.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

void AutoRound::OnEnable() {
    transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void AutoRound::Update() {
    if (isRound) transform().Rotate(velocity * speed * Engine::Time::deltaTime());
}
