#pragma once
#include <memory>

#include "engine/core/MonoBehaviour.h"

namespace Engine {
class Collider;
struct Template;
}  // namespace Engine

// A bomb beside the track: the ball touching it sets it off (a sound, an explosion, a shake). A bomb
// never ends the round.
class TriggerBomb : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Template> fxBomb;  // the explosion

    void OnTriggerEnter(Engine::Collider& other) override;
};
