#pragma once
#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
}  // namespace Engine

// Two scenery chunks that leapfrog ahead of `_movement` (the ball's carrier) as it goes forward.
class EvironmentController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _movement;
    std::array<Engine::Ref<Engine::Transform>, 2> _maps;
    float _positionChangeMap = 0.0f;  // length of a chunk along z
    int indexMap = 0;
    int indexOff = 0;  // child of a chunk hidden while it moves, unless `check`
    bool check = false;

    void Update() override;
};
