#pragma once
#include <cstdint>

#include "engine/core/Transform.h"

namespace Engine {

// A tween's write to one of the transform properties that most tweens move: plain data that the tween
// system applies itself every frame, through a function made for that property and axis.
struct TransformWrite {
    enum class Property : std::uint8_t { LocalPosition, Position, LocalScale };
    // Every axis at once; a single axis (0, 1 or 2) leaves the other two free for other code.
    static constexpr std::uint8_t kAllAxes = 3;
    using ApplyFn = void (*)(const TransformWrite&, float);

    TransformWrite() = default;
    TransformWrite(Transform& t, Property p, std::uint8_t a)
        : target(&t), apply(ApplyFor(p, a)), property(p) {}

    static Vector3 Read(const Transform& t, Property property) {
        switch (property) {
            case Property::LocalPosition:
                return t.localPosition();
            case Property::Position:
                return t.position();
            case Property::LocalScale:
                return t.localScale();
        }
        return {};
    }

    static void Write(Transform& t, Property property, const Vector3& v) {
        switch (property) {
            case Property::LocalPosition:
                t.SetLocalPosition(v);
                return;
            case Property::Position:
                t.SetPosition(v);
                return;
            case Property::LocalScale:
                t.SetLocalScale(v);
                return;
        }
    }

    // Notes the start, when the tween first moves.
    void Begin(const Vector3& end) {
        start = Read(*target, property);
        change = end - start;
    }

    // Shows the eased progress s (unclamped: overshooting eases go beyond the end and come back).
    void Apply(float s) const { apply(*this, s); }

    Transform* target = nullptr;
    ApplyFn apply = nullptr;
    Vector3 start{0.0f}, change{0.0f};
    Property property = Property::LocalPosition;

private:
    template <Property P, int Axis>
    static void ApplyTo(const TransformWrite& w, float s) {
        if constexpr (Axis == kAllAxes) {
            Write(*w.target, P, w.start + w.change * s);
        } else {
            // The other axes are read again every frame, so that they stay free for other movers.
            Vector3 v = Read(*w.target, P);
            v[Axis] = w.start[Axis] + w.change[Axis] * s;
            Write(*w.target, P, v);
        }
    }

    template <Property P>
    static ApplyFn ApplyFor(std::uint8_t axis) {
        constexpr ApplyFn byAxis[] = {ApplyTo<P, 0>, ApplyTo<P, 1>, ApplyTo<P, 2>, ApplyTo<P, kAllAxes>};
        return byAxis[axis < kAllAxes ? axis : kAllAxes];
    }

    static ApplyFn ApplyFor(Property property, std::uint8_t axis) {
        switch (property) {
            case Property::Position:
                return ApplyFor<Property::Position>(axis);
            case Property::LocalScale:
                return ApplyFor<Property::LocalScale>(axis);
            case Property::LocalPosition:
                break;
        }
        return ApplyFor<Property::LocalPosition>(axis);
    }
};

}  // namespace Engine
