#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {
class GameObject;
}  // namespace Engine

// Keeps a fallen ball in sight. A miss lowers the ball's node below the top of the street, which would
// hide the ball; this component, on the steering node between the two, lifts the ball back to rest on
// the street and throws a burst (dust, or spray on the sea) where it comes down. Nothing else writes
// the steering node's height, so it is worked out afresh each frame from the ball's node and the hop.
class FallFloor : public Engine::MonoBehaviour {
public:
    float floorY = 0.0f;                    // lowest world height of the ball's centre
    Engine::Ref<Engine::Transform> ball;    // the hopping ball under this node
    Engine::Ref<Engine::GameObject> burst;  // switched on where the ball comes to rest

    void LateUpdate() override;
    bool resting() const { return resting_; }

private:
    bool resting_ = false;
};

// On the fall camera: switched on at a miss, it lines up with the ball across the track, so a ball
// steered far to the side is in the middle of the frame on a narrow (portrait) screen too.
class FallCamera : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> steering;  // the ball's steering node (sideways position)

    void OnEnable() override;
};
