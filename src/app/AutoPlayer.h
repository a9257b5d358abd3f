#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {
class InputSystem;
}  // namespace Engine

// The simulator's bot. It plays as a person would: it looks at the screen (the ball and the moles
// laid out ahead, placed on the screen by the main camera) and moves one finger, held down for the
// whole round, through the engine's pointer input. It knows nothing of the game's state or rules
// beyond what shows: it steers the ball along the straight line from the mole it last passed to the
// next one, so that the ball is over the next mole when it comes down there.
class AutoPlayer {
public:
    // Before each frame: looks at the scene and feeds the pointer.
    void Feed(Engine::InputSystem& input);
    // Lifts the finger (between rounds).
    void Release(Engine::InputSystem& input);

private:
    Engine::GameObject* FindBall();
    Engine::GameObject* NextMole(float ballZ);
    void Look();

    std::vector<Engine::Ref<Engine::GameObject>> moles_;  // the moles seen when it last looked
    Engine::Ref<Engine::GameObject> ball_;
    Engine::Ref<Engine::GameObject> target_;
    Engine::Vector3 from_{0.0f};  // where the ball last came down (the mole it passed)
    Engine::Vector2 finger_{0.0f};
    bool pressed_ = false;
    float lastBallScreenX_ = 0.0f;
    float lastFingerX_ = 0.0f;
    float response_ = 0.0f;  // how far the ball moves on the screen per pixel of drag, as learnt
};
