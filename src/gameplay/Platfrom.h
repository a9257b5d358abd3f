#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
class ParticleSystem;
class Texture2D;
}  // namespace Engine

// A platform of the track (a mole): plays its hit sequence when the ball lands on it, then goes back
// to the pool.
class Platfrom : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Animator> _platformAni;                 // plays "mole_hit"
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;  // at least 4; the last is the idle effect
    std::shared_ptr<Engine::Texture2D> _moleTexture[2];         // the normal face, the hit face
    Engine::Ref<Engine::GameObject> _moleObj;                   // its mesh renderer shows the face
    Engine::Ref<Engine::ParticleSystem> triggerGround;          // the ground burst after a landing

    // Laid out from the pool: only the idle effect shows.
    void OnEnable() override;

    void HideAndRunAniation();
    // The hit sequence, ending `time` seconds after the ground burst with the platform back in the pool.
    Engine::Routine Timer_HideAndRunAni(float time);

private:
    void ShowEffect(std::size_t index, bool on);
    void ShowFace(int index);
};
