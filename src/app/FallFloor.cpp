/*
 * Lifts a sunken ball back to floor height each late frame, bursting once per landing, and lines
 * the fall camera up when it is enabled.
 */
#include "app/FallFloor.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void FallFloor::LateUpdate() {
    Engine::Transform* node = transform().parent();
    if (!node || !ball) return;
    float sunk = node->position().y + ball->localPosition().y;
    // With floorY 0, the node at -3 and the hop at 0.5, sunk is -2.5 and lift 2.5.
    float lift = std::max(0.0f, floorY - sunk);
    Engine::Vector3 at = transform().localPosition();
    transform().SetLocalPosition({at.x, lift, at.z});
    bool down = lift > 0.0f;
    if (down && !resting_ && burst) {
        // Switched on again, the burst throws once more: a fall after a continue gets its own.
        burst->SetActive(false);
        burst->transform().SetPosition(ball->position());
        burst->SetActive(true);
    }
    resting_ = down;
}

void FallCamera::OnEnable() {
    if (!steering) return;
    Engine::Vector3 at = transform().localPosition();
    transform().SetLocalPosition({steering->localPosition().x, at.y, at.z});
}
