/*
 * Moves the camera to a random offset around a stored origin in each late update while a shake
 * runs, with an amplitude that falls steadily to zero.
 */
#include "gameplay/CameraShake.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"

void CameraShake::Start() {
    instance = Engine::Ref<CameraShake>(*this);
    originalPosition = transform().localPosition();
}

void CameraShake::SetOrigin() {
    originalPosition = transform().localPosition();
}

void CameraShake::Shake() {
    SetOrigin();
    shake = shakeStrength;
    checkShake = true;
}

// Unlike Shake, this keeps the origin stored earlier.
void CameraShake::SlightVibration() {
    shake = shakeStrengthmin;
    checkShake = true;
}

void CameraShake::LateUpdate() {
    if (!checkShake) return;
    transform().SetLocalPosition(originalPosition + Engine::Random::Effects().insideUnitSphere() * shake);
    // At the default strengths a full shake lasts about one second (0.1 / 0.1), a slight one about
    // half.
    shake = Engine::Mathf::MoveTowards(shake, 0.0f, Engine::Time::unscaledDeltaTime() * shakeStrength);
    if (shake > 0.0f) return;
    checkShake = false;
    transform().SetLocalPosition(originalPosition);
}
