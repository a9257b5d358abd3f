#pragma once
#include <initializer_list>
#include <vector>

#include "engine/animation/Keyframe.h"

namespace Engine {

// A value over time through keyframes, kept in time order. Between two keys the value follows the
// cubic Hermite spline set by their values and tangents; before the first key it holds the first
// value, after the last key the last value. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // `value` from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // From valueStart to valueEnd, starting and ending with a flat slope.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Inserts a key in time order; its index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);

    // The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
