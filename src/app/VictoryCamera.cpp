/*
 * Turns the camera, each time it is enabled, towards its parent's position plus `target`, bent
 * like the world; without a parent nothing changes.
 */
#include "app/VictoryCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/CurvedWorldController.h"

void VictoryCamera::OnEnable() {
    Engine::Transform* carrier = transform().parent();
    if (!carrier) return;
    Engine::Vector3 at = carrier->position() + target;
    if (auto* bend = Engine::FindObjectOfType<Engine::CurvedWorldController>()) at = bend->BentPosition(at);
    transform().LookAt(at);
}
