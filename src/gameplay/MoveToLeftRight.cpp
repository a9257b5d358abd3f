#include "gameplay/MoveToLeftRight.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

void MoveToLeftRight::Update() {
    if (!isMove) return;
    Engine::Vector3 position = transform().position();
    float bound = check ? minX : maxX;
    float step = speed * Engine::Time::deltaTime();
    // MoveTowards: land exactly on the bound once within a step of it.
    position.x =
        std::abs(bound - position.x) <= step ? bound : position.x + (bound > position.x ? step : -step);
    transform().SetPosition(position);
    if (position.x == bound) check = !check;
}
