#pragma once
// Building blocks of the tween shortcuts: blending values, describing targets, starting tweens.
#include <concepts>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// Unclamped blends: overshooting eases go beyond the end and come back.
inline float Interpolate(float a, float b, float s) {
    return a + (b - a) * s;
}
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float s) {
    return a + (b - a) * s;
}
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float s) {
    return a + (b - a) * s;
}
inline Color Interpolate(const Color& a, const Color& b, float s) {
    return {Interpolate(a.r, b.r, s), Interpolate(a.g, b.g, s), Interpolate(a.b, b.b, s),
            Interpolate(a.a, b.a, s)};
}

// An engine object tweened in place: the tween ends quietly when the object is destroyed.
template <class T>
requires std::derived_from<T, Object> TweenTarget TargetOf(T& target) {
    TweenTarget t;
    t.key = &target;
    t.flag = target.liveFlag();
    return t;
}

// A shared asset (a material...): the tween does not keep it alive and ends quietly when it is freed
// (or, for an engine object, destroyed).
template <class T>
TweenTarget TargetOf(const std::shared_ptr<T>& target) {
    TweenTarget t;
    t.key = target.get();
    t.owner = target;
    t.owned = true;
    if constexpr (std::derived_from<T, Object>) {
        if (target) t.flag = target->liveFlag();
    }
    return t;
}

// Hands a new tween to the tween system; it first moves in the next frame.
inline Tween Launch(std::shared_ptr<TweenState> state, TweenTarget target) {
    state->SetTarget(std::move(target));
    TweenSystem::Current().Add(state);
    return Tween(std::move(state));
}

// A tween of a value read by `get` when the tween starts and blended to `end` through `set`.
template <class T, class Get, class Set>
Tween TweenValue(Get get, Set set, T end, float duration, TweenTarget target) {
    auto state = MakeTweener<T>(
        duration, [get](T& start) { start = get(); },
        [set, end](const T& start, float s) { set(Interpolate(start, end, s)); });
    return Launch(std::move(state), std::move(target));
}

// Things with a colour (materials, sprite renderers, UI images and texts).
template <class T>
concept ColorBearing = requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

// Things with a fill amount (UI images).
template <class T>
concept FillBearing = requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

}  // namespace Engine
