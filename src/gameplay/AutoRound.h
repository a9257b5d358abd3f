#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Math.h"

// Turns its object steadily while `isRound` (the song list's spinning preview disc).
class AutoRound : public Engine::MonoBehaviour {
public:
    bool isRound = false;
    float speed = 30.0f;
    Engine::Vector3 velocity{0.0f, 0.0f, -1.0f};

    void OnEnable() override;
    void Update() override;
};
