/*
 * Keeps keyframes sorted by time and evaluates the curve by binary search for the pair of keys
 * around a time, then cubic interpolation between them. The search depends on the order, which
 * SetKeys makes by sorting and AddKey keeps by inserting in place.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// The value at s in [0, 1] of the segment from `a` to `b`, `span` seconds long.
float Hermite(const Keyframe& a, const Keyframe& b, float span, float s) {
    // An infinite tangent makes a step: the earlier value holds until the next key's time. The
    // formula below would give NaN instead, since at s = 0 it multiplies infinity by zero.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are in value per second, so they are scaled by the span. For a line from (0, 0) to
    // (2, 10), the slope is 5 and at s = 0.5 the terms are 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    return {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return {Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return {Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

// Keys at the same time are all kept, in the order given, and make a jump: Evaluate nears the
// first from the left and continues from the last.
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN too
    if (time >= keys_.back().time) return keys_.back().value;
    // Time now lies strictly between the first and last key, so `next` has a key before it and is
    // not the end. With keys at 0, 1 and 3, time 1 picks the pair 1 and 3; the span is above zero
    // even among duplicates.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), Earlier);
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    return Hermite(a, b, span, (time - a.time) / span);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, Earlier);
    if (at != keys_.end() && at->time == key.time) return -1;
    // Taken before the insertion, which may invalidate the iterator.
    auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    // A bad index is ignored, so the -1 of a refused AddKey can be passed on harmlessly.
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
