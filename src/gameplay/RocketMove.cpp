/*
 * Moves the rocket a clamped fraction of the way to the boss each frame. Depth builds on the
 * current position, while x is worked out afresh from the starting x, so the zigzag offset does
 * not accumulate from frame to frame.
 */
#include "gameplay/RocketMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"

void RocketMove::Start() {
    originalPos = transform().position();
    if (Engine::GameObject* boss = Engine::GameObject::Find("MoleBoss")) targetPos = boss->transform();
}

void RocketMove::Update() {
    if (!targetPos) return;
    Engine::Vector3 here = transform().position();
    Engine::Vector3 from(originalPos.x, here.y, here.z);
    float t = Engine::Mathf::Clamp01(Engine::Time::deltaTime() * speed);
    Engine::Vector3 p = from + (targetPos->position() - from) * t;
    // PingPong runs between 0 and 2, so a zigzagdistance of 1.5 gives offsets from 0 to 3.
    float zigzag = zigzagdistance * Engine::Mathf::PingPong(Engine::Time::time() * zigzagspeed, 2.0f);
    transform().SetPosition({p.x + zigzag, originalPos.y, p.z});
}
