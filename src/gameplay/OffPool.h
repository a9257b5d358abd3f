#pragma once
#include "engine/core/MonoBehaviour.h"

// Gives a pooled object back after a delay: each time its object is switched on, and unless `check`
// is set, it switches the object off `time` seconds of game time later.
class OffPool : public Engine::MonoBehaviour {
public:
    float time = 0.0f;
    bool check = false;

    void OnEnable() override;
    void OnDisable() override;

    void Off();
    // Switches the parent object off; for the scene's animation events and buttons.
    void tatParent();
};
