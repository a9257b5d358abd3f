#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Math.h"

// On the victory camera, a child of the ball's carrier: switched on when the rockets fly, it aims at
// the boss where the curved world draws it. The bend changes through a round, so a fixed aim shows the
// boss at one bend and only the ground (or the sky) at another.
class VictoryCamera : public Engine::MonoBehaviour {
public:
    Engine::Vector3 target{0.0f};  // the point to frame, from the carrier (the boss stands about here)

    void OnEnable() override;
};
