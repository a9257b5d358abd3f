#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {
class Transform;
}  // namespace Engine

// A rocket that homes in on the boss ("MoleBoss") while zigzagging sideways at a fixed height.
class RocketMove : public Engine::MonoBehaviour {
public:
    Engine::Vector3 originalPos{0.0f};
    Engine::Ref<Engine::Transform> targetPos;
    float zigzagdistance = 0.0f;
    float zigzagspeed = 0.0f;
    float speed = 0.0f;

    void Start() override;
    void Update() override;
};
