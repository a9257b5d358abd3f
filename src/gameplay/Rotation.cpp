/*
 * Draws a whole-number speed at each activation and turns the prop by it every Update.
 */
#include "gameplay/Rotation.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void Rotation::OnEnable() {
    speed = Engine::Random::Effects().Range(2, 6);
}

void Rotation::Update() {
    transform().Rotate({0.0f, static_cast<float>(speed), 0.0f});
}
