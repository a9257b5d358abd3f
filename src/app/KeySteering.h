#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Math.h"

// Steering with the keys on a PC. The left and right arrows, or A and D, move the pointer as a held
// finger would, at a steady speed across the screen, so the ball answers as smoothly as to a drag; the
// finger is lifted when the keys are. It leaves the pointer alone while the mouse or a finger holds it.
class KeySteering : public Engine::MonoBehaviour {
public:
    // Screen widths a second the held key moves the finger.
    float widthsPerSecond = 0.7f;

    void Update() override;
    void OnDisable() override;

    // Whether the player has steered in this installation (with a drag or the keys); the guidance hides
    // once so.
    static bool PlayerHasSteered();
    static void NoteSteered();

private:
    bool holding_ = false;
    Engine::Vector2 finger_{0.0f};
};

// The "drag to steer" line (and, on a PC, the keys): shown on the first rounds until the player steers,
// with a drag of the ball or the keys.
class SteerHint : public Engine::MonoBehaviour {
public:
    void Update() override;

private:
    bool pressed_ = false;
    float pressX_ = 0.0f;
};
