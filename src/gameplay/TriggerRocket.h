#pragma once
#include "engine/core/MonoBehaviour.h"

namespace Engine {
class Collider;
}  // namespace Engine

// The end rocket on the last platform: the ball touching it starts the victory sequence.
class TriggerRocket : public Engine::MonoBehaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};
