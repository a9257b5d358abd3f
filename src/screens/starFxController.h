#pragma once
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

// Reveals the results panel's stars one by one: each time it is switched on it hides the three stars,
// then shows `ea` of them, one every `delay` seconds, the first one `delay` after it was switched on.
class starFxController : public Engine::MonoBehaviour {
public:
    std::array<Engine::Ref<Engine::GameObject>, 3> starFX;
    int ea = 0;  // the number of stars to reveal
    int currentEa = 0;
    float delay = 0.4f;
    float currentDelay = 0.0f;
    bool isEnd = false;

    void OnEnable() override;
    void Update() override;
};
