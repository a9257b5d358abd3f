#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateTransition.h"

namespace Engine {

// A state of an animator layer: the clip it plays and how fast. The playing rate is the animator's
// speed × `speed` × the float parameter named by speedParameter (when one is named).
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.0f;
    std::string speedParameter;
    std::vector<AnimatorStateTransition> transitions;

    AnimatorStateTransition& AddTransition(std::string destination) {
        AnimatorStateTransition& added = transitions.emplace_back();
        added.destinationState = std::move(destination);
        return added;
    }
    // Seconds of one pass: the clip's length; 1 for a state without a clip or with an empty one.
    float length() const {
        float clipLength = motion ? motion->length() : 0.0f;
        return clipLength > 0.0f ? clipLength : 1.0f;
    }
};

}  // namespace Engine
