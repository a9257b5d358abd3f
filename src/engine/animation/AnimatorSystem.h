#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"

namespace Engine {

class Animator;

// Advances the live animators of a runtime each frame, after routines and tweens, in the order they were
// created; those in AnimatePhysics mode before the physics step instead.
class AnimatorSystem final : public EngineSystem {
public:
    void BeforePhysics(float deltaTime) override;
    void AfterRoutines() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);

private:
    ComponentList<Animator> animators_;
};

}  // namespace Engine
