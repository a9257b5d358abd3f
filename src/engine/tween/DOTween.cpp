/*
 * Turns static calls into work for the tween machinery. Each To overload picks the value type for
 * TweenValue, Sequence launches an empty state and hands back a handle to it, and the remaining
 * calls go to the current TweenSystem, so this class keeps no state of its own.
 */
#include "engine/tween/DOTween.h"

#include "engine/tween/SequenceState.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

Tween DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration) {
    return TweenValue<float>(std::move(getter), std::move(setter), endValue, duration, {});
}

Tween DOTween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                  const Vector2& endValue, float duration) {
    return TweenValue<Vector2>(std::move(getter), std::move(setter), endValue, duration, {});
}

Tween DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  const Vector3& endValue, float duration) {
    return TweenValue<Vector3>(std::move(getter), std::move(setter), endValue, duration, {});
}

Tween DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                  float duration) {
    return TweenValue<Color>(std::move(getter), std::move(setter), endValue, duration, {});
}

// The return type is qualified because inside DOTween the plain name Sequence means this function.
Engine::Sequence DOTween::Sequence() {
    auto state = std::make_shared<SequenceState>();
    // Launched while still empty; the caller fills it through the returned handle before it
    // starts, as a started sequence refuses changes. The pointer is moved into the handle only
    // afterwards, since Launch needs it too.
    Launch(state, {});
    return Engine::Sequence(std::move(state));
}

int DOTween::Kill(const void* target, bool complete) {
    return TweenSystem::Current().Kill(target, complete);
}

int DOTween::KillAll(bool complete) {
    return TweenSystem::Current().KillAll(complete);
}

bool DOTween::IsTweening(const void* target) {
    return TweenSystem::Current().IsTweening(target);
}

int DOTween::TotalActiveTweens() {
    return TweenSystem::Current().activeCount();
}

}  // namespace Engine
