#pragma once
#include <string>

namespace Engine {

enum class AnimatorControllerParameterType { Float, Trigger };

// A parameter of an animator controller; every animator playing the controller has its own value.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
};

}  // namespace Engine
