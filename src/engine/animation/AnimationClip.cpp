/*
 * Binds curves to node paths and property names, and writes their values at a given time onto a
 * hierarchy of transforms. SetCurve guards two rules that the rest relies on: a stored property
 * name is in the table of supported ones, so SampleAnimation uses the lookup unchecked, and a
 * stored curve has at least one key, so length() can read its last key. Sampling only sets
 * properties; the events are kept in time order here for the animator to raise.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

enum class Channel { Position, Scale, Euler, Active };

struct PropertyName {
    std::string_view name;
    Channel channel;
    int axis;
};

// The declared size must match the rows: a spare row would have an empty name, and an empty
// property string would then count as supported. The axis is not used for "active".
constexpr std::array<PropertyName, 10> kProperties{{
    {"localPosition.x", Channel::Position, 0},
    {"localPosition.y", Channel::Position, 1},
    {"localPosition.z", Channel::Position, 2},
    {"localScale.x", Channel::Scale, 0},
    {"localScale.y", Channel::Scale, 1},
    {"localScale.z", Channel::Scale, 2},
    {"localEulerAngles.x", Channel::Euler, 0},
    {"localEulerAngles.y", Channel::Euler, 1},
    {"localEulerAngles.z", Channel::Euler, 2},
    {"active", Channel::Active, 0},
}};

const PropertyName* FindProperty(std::string_view property) {
    for (const auto& p : kProperties)
        if (p.name == property) return &p;
    return nullptr;
}

// Reads the whole vector, replaces one component and writes it back, so the curves for x, y and z
// of one node add up instead of wiping each other.
void Apply(Transform& node, const PropertyName& property, float value) {
    switch (property.channel) {
        case Channel::Position: {
            Vector3 p = node.localPosition();
            p[property.axis] = value;
            node.SetLocalPosition(p);
            break;
        }
        case Channel::Scale: {
            Vector3 s = node.localScale();
            s[property.axis] = value;
            node.SetLocalScale(s);
            break;
        }
        case Channel::Euler: {
            Vector3 e = node.localEulerAngles();
            e[property.axis] = value;
            node.SetLocalEulerAngles(e);
            break;
        }
        case Channel::Active:
            node.gameObject().SetActive(value >= 0.5f);
            break;
    }
}

}  // namespace

bool AnimationClip::IsSupportedProperty(std::string_view property) {
    return FindProperty(property) != nullptr;
}

void AnimationClip::SetCurve(std::string_view relativePath, std::string_view property, AnimationCurve curve) {
    if (!IsSupportedProperty(property)) {
        Debug::LogError("AnimationClip \"" + name() + "\": property \"" + std::string(property) +
                        "\" can not be animated");
        return;
    }
    auto bound = std::find_if(curves_.begin(), curves_.end(), [&](const CurveBinding& b) {
        return b.path == relativePath && b.property == property;
    });
    // An empty curve is never stored, because length() calls back() on the keys of each binding.
    if (curve.length() == 0) {
        if (bound != curves_.end()) curves_.erase(bound);
        return;
    }
    if (bound != curves_.end())
        bound->curve = std::move(curve);
    else
        curves_.push_back({std::string(relativePath), std::string(property), std::move(curve)});
}

const AnimationCurve* AnimationClip::GetCurve(std::string_view relativePath,
                                              std::string_view property) const {
    for (const auto& b : curves_)
        if (b.path == relativePath && b.property == property) return &b.curve;
    return nullptr;
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    // upper_bound finds the first later event, so an equal time goes behind those present: with
    // events at 1 and 2, another at 1 lands between them.
    auto after = std::upper_bound(events_.begin(), events_.end(), time,
                                  [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(after, {time, std::move(functionName)});
}

// Curves ending at 0.5 and 2 give 2. Without curves, or with keys only at negative times, the
// result is 0.
float AnimationClip::length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& b : curves_) end = std::max(end, b.curve.keys().back().time);
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // By index: switching an object on or off runs its callbacks, which may bind curves here.
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        // Fetched anew in each round, and last read while the arguments of Apply are evaluated, so
        // a callback inside Apply may reallocate the vector without leaving this reference in use.
        const CurveBinding& b = curves_[i];
        Transform* node = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
        if (node) Apply(*node, *FindProperty(b.property), b.curve.Evaluate(time));
    }
}

}  // namespace Engine
