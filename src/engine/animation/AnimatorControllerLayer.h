#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorState.h"

namespace Engine {

// A state machine of an animator controller. Layers play at the same time; where two animate the same
// property, the later layer wins. Transitions from "any state" are tried before the current state's.
struct AnimatorControllerLayer {
    std::string name;
    // A deque: states keep their place as more are added.
    std::deque<AnimatorState> states;
    // Entered when the animator starts; the first state added unless set.
    std::string defaultState;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> motion = nullptr) {
        if (defaultState.empty()) defaultState = stateName;
        AnimatorState& added = states.emplace_back();
        added.name = std::move(stateName);
        added.motion = std::move(motion);
        return added;
    }
    AnimatorStateTransition& AddAnyStateTransition(std::string destination) {
        AnimatorStateTransition& added = anyStateTransitions.emplace_back();
        added.destinationState = std::move(destination);
        return added;
    }
    const AnimatorState* FindState(std::string_view stateName) const {
        for (const auto& s : states)
            if (s.name == stateName) return &s;
        return nullptr;
    }
};

}  // namespace Engine
