/*
 * Draws a whole-degree step when enabled and turns the object by it on each update.
 */
#include "gameplay/Rotation.h"

void Rotation::OnEnable() {
    speed = Engine::Random::Effects().Range(2, 6);
}

void Rotation::Update() {
    transform().Rotate({0.0f, static_cast<float>(speed), 0.0f});
}
