#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

// Curves that drive properties of a hierarchy over time. Each curve is bound to a node by its path of
// child names from the animated object ("" is the object itself, "Body/Head" a grandchild) and to one
// of its properties: "localPosition.x" (.y, .z), "localScale.x" (.y, .z), "localEulerAngles.x" (.y,
// .z) of the transform, or "active" (the object is switched on while the value is 0.5 or more).
// Events name functions of the animated object's components (IAnimationEventReceiver) that the
// animator calls when its playing state passes their time. Shared by the animator controllers that
// play it (std::shared_ptr).
class AnimationClip : public Object {
public:
    struct AnimationEvent {
        float time;  // seconds into the clip
        std::string functionName;
    };

    struct CurveBinding {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = "Clip") : Object(std::move(name)) {}

    // Binds `curve`, replacing the curve bound to the same path and property; an empty curve removes
    // the binding. A property outside the list above is refused with an error in the log.
    void SetCurve(std::string_view relativePath, std::string_view property, AnimationCurve curve);
    // The bound curve, or null.
    const AnimationCurve* GetCurve(std::string_view relativePath, std::string_view property) const;
    const std::vector<CurveBinding>& curves() const { return curves_; }
    void ClearCurves() { curves_.clear(); }

    // Adds an event at `time` seconds (clamped into the clip when it is played); events stay ordered
    // by time, those at the same time in the order added.
    void AddEvent(float time, std::string functionName);
    const std::vector<AnimationEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    // Seconds: the length set, or else the time of the latest key of its curves.
    float length() const;
    // A length of 0 or less goes back to the curves' length.
    void SetLength(float seconds) { length_ = seconds; }
    bool isLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    // Sets every bound property below `root` to its curve's value at `time` (seconds). Nodes that do
    // not exist are skipped.
    void SampleAnimation(GameObject& root, float time) const;

    static bool IsSupportedProperty(std::string_view property);

private:
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
    float length_ = 0.0f;
    bool looping_ = false;
};

}  // namespace Engine
