#pragma once

namespace Engine {

// A key of an animation curve: a value at a time, with the slopes (value per second) of the curve
// arriving at it and leaving it. An infinite out slope holds the value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

}  // namespace Engine
