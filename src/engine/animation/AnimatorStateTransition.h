#pragma once
#include <string>

namespace Engine {

// A move from one state to another, taken at once (no blending). It needs its trigger set (when it
// names one), which it then consumes, and the state's normalised time to have reached exitTime (when
// hasExitTime); with neither, it is taken at the first update.
struct AnimatorStateTransition {
    std::string destinationState;
    std::string trigger;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

}  // namespace Engine
