#pragma once
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
}  // namespace Engine

// Cars of the scenery that drive across the street, turn round and drive back, forever.
class AutomobileController : public Engine::MonoBehaviour {
public:
    float speed = 0.0f;  // read by no behaviour
    std::vector<Engine::Ref<Engine::Transform>> listautomobile;
    int indexScenes = 0;  // read by no behaviour
    float localMove1 = 0.0f;
    float localMove2 = 0.0f;
    float speedFly1 = 0.0f;
    float speedFly2 = 0.0f;
    float speedFly3 = 0.0f;
    float speedFly4 = 0.0f;

    void Start() override;

private:
    void Drive(Engine::Transform& car);
};
