#pragma once
#include <string_view>

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace Engine

// The ball's character, on the ball's collider object: picks up the stars and diamonds it touches and
// plays the character's animations. The events of the clips played on its object call the Event* and
// effect operations by name.
class ControllManager : public SceneSingleton<ControllManager>, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<Engine::Animator> model;          // the character's animator
    Engine::Ref<Engine::ParticleSystem> fxXuong;  // the dive effect

    void OnTriggerEnter(Engine::Collider& other) override;

    void EventAnimDie();
    void EventAnimIdle();
    void EventAnimJump();
    void EventAnimFly();
    void EventAnimFall();
    void ShowEffectLaoXuong();
    void OffEffect();

    bool OnAnimationEvent(std::string_view name) override;

private:
    void PickUp(Engine::GameObject& star);
    // The taken star's body comes back on and the star returns to the pool half a second later.
    Engine::Routine HideStar(Engine::Ref<Engine::GameObject> star);
    void PlayFromStart(const char* state);
};
