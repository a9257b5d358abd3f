#pragma once
#include "engine/core/MonoBehaviour.h"

// Sideways motion of a platform: while `isMove`, it travels between the world x bounds at `speed`
// units per second, turning round exactly at each bound. It starts by heading for maxX.
class MoveToLeftRight : public Engine::MonoBehaviour {
public:
    float minX = 0.0f;
    float maxX = 0.0f;
    float speed = 0.0f;
    bool check = false;  // false: heading for maxX; true: heading for minX
    bool isMove = false;

    void Update() override;
};
