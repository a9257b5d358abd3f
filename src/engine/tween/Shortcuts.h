#pragma once
// The DO... shortcuts: tweens of transforms, colours and fill amounts. Each returns a handle that can
// be eased, looped, delayed and given callbacks; the tween ends quietly if its target is destroyed.
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

// Moves in world space (DOMove...) or in the parent's space (DOLocalMove...); one axis alone leaves
// the other two free for other code.
Tween DOMove(Transform& target, const Vector3& endValue, float duration);
Tween DOMoveX(Transform& target, float endValue, float duration);
Tween DOMoveY(Transform& target, float endValue, float duration);
Tween DOMoveZ(Transform& target, float endValue, float duration);
Tween DOLocalMove(Transform& target, const Vector3& endValue, float duration);
Tween DOLocalMoveX(Transform& target, float endValue, float duration);
Tween DOLocalMoveY(Transform& target, float endValue, float duration);
Tween DOLocalMoveZ(Transform& target, float endValue, float duration);

// Moves in a straight line to `endValue` while hopping `numJumps` times (at least one) up to
// `jumpPower` above that line; the ease shapes the whole travel.
Tween DOJump(Transform& target, const Vector3& endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& target, const Vector3& endValue, float jumpPower, int numJumps, float duration);

// Turns to Euler angles in degrees, each axis the short way round.
Tween DORotate(Transform& target, const Vector3& endValue, float duration);
Tween DOLocalRotate(Transform& target, const Vector3& endValue, float duration);
// Turns to face `towards` (a world point, as seen from where the target is when the tween starts).
Tween DOLookAt(Transform& target, const Vector3& towards, float duration, const Vector3& up = Vectors::up);

Tween DOScale(Transform& target, const Vector3& endValue, float duration);
Tween DOScale(Transform& target, float endValue, float duration);

// Colour and alpha of anything with color() / SetColor(): held in place (an engine object) or shared.
template <ColorBearing T>
requires std::derived_from<T, Object> Tween DOColor(T& target, const Color& endValue, float duration) {
    return TweenValue<Color>([&target] { return Color(target.color()); },
                             [&target](const Color& c) { target.SetColor(c); }, endValue, duration,
                             TargetOf(target));
}

template <ColorBearing T>
Tween DOColor(const std::shared_ptr<T>& target, const Color& endValue, float duration) {
    T* raw = target.get();
    return TweenValue<Color>([raw] { return Color(raw->color()); },
                             [raw](const Color& c) { raw->SetColor(c); }, endValue, duration,
                             TargetOf(target));
}

template <ColorBearing T>
requires std::derived_from<T, Object> Tween DOFade(T& target, float endAlpha, float duration) {
    return TweenValue<float>([&target] { return Color(target.color()).a; },
                             [&target](float a) { target.SetColor(Color(target.color()).WithAlpha(a)); },
                             endAlpha, duration, TargetOf(target));
}

template <ColorBearing T>
Tween DOFade(const std::shared_ptr<T>& target, float endAlpha, float duration) {
    T* raw = target.get();
    return TweenValue<float>([raw] { return Color(raw->color()).a; },
                             [raw](float a) { raw->SetColor(Color(raw->color()).WithAlpha(a)); }, endAlpha,
                             duration, TargetOf(target));
}

// Fill amount of anything with fillAmount() / SetFillAmount() (UI images).
template <FillBearing T>
requires std::derived_from<T, Object> Tween DOFillAmount(T& target, float endValue, float duration) {
    return TweenValue<float>([&target] { return static_cast<float>(target.fillAmount()); },
                             [&target](float f) { target.SetFillAmount(f); }, endValue, duration,
                             TargetOf(target));
}

}  // namespace Engine
