#pragma once
#include "engine/Engine.h"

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
