/*
 * Advances registered animators that are active and enabled, splitting them by update mode between
 * two passes: one before physics with the time the step passes in, one after routines with scaled
 * or real frame time.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace Engine {

void AnimatorSystem::BeforePhysics(float deltaTime) {
    animators_.ForEach([deltaTime](Animator& animator) {
        if (animator.isActiveAndEnabled() && animator.updateMode() == Animator::UpdateMode::AnimatePhysics)
            animator.Advance(deltaTime);
    });
}

// Mode and enabled state are read as each animator's turn comes.
void AnimatorSystem::AfterRoutines() {
    animators_.ForEach([](Animator& animator) {
        if (!animator.isActiveAndEnabled() || animator.updateMode() == Animator::UpdateMode::AnimatePhysics)
            return;
        bool unscaled = animator.updateMode() == Animator::UpdateMode::UnscaledTime;
        animator.Advance(unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
}

void AnimatorSystem::Register(Animator& animator) {
    animators_.Add(animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    animators_.Remove(animator);
}

}  // namespace Engine
