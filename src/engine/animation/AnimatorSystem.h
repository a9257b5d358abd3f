#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class Animator;

// Advances the live animators of a runtime in step 5 of each frame, in the order they were created.
class AnimatorSystem final : public EngineSystem {
public:
    void AfterRoutines() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);

private:
    std::vector<Animator*> animators_;
    bool advancing_ = false;
};

}  // namespace Engine
