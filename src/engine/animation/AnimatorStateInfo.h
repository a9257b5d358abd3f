#pragma once
#include <string>
#include <string_view>

namespace Engine {

// What a layer of an animator is playing.
struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    // Passes through the state so far: 0 at its start, 1 at the end of its first pass; it keeps
    // growing past 1 (its whole part counts the passes).
    float normalizedTime = 0.0f;
    // Seconds of one pass at speed 1.
    float length = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // The state's name, or "<layer name>.<state name>".
    bool IsName(std::string_view stateName) const {
        if (name.empty()) return false;
        if (stateName == name) return true;
        return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
               stateName[layerName.size()] == '.' && stateName.ends_with(name);
    }
};

}  // namespace Engine
