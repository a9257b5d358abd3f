#pragma once
#include "engine/core/MonoBehaviour.h"

// A prop that spins about its y axis by a few degrees a frame (so faster at a higher frame rate).
class Rotation : public Engine::MonoBehaviour {
public:
    int speed = 0;  // degrees per frame, drawn from 2 to 5 each time the prop is switched on

    void OnEnable() override;
    void Update() override;
};
