#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace Engine {

void AnimatorSystem::AfterRoutines() {
    // Clips switch objects on and off, whose callbacks may add or remove animators meanwhile: walk by
    // index, and leave the places of removed ones empty until the pass is over.
    advancing_ = true;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* animator = animators_[i];
        if (!animator || !animator->isActiveAndEnabled()) continue;
        bool unscaled = animator->updateMode() == Animator::UpdateMode::UnscaledTime;
        animator->Advance(unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    advancing_ = false;
    std::erase(animators_, nullptr);
}

void AnimatorSystem::Register(Animator& animator) {
    animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    auto found = std::find(animators_.begin(), animators_.end(), &animator);
    if (found == animators_.end()) return;
    if (advancing_)
        *found = nullptr;
    else
        animators_.erase(found);
}

}  // namespace Engine
