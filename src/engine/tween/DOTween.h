#pragma once
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

// The tween library's entry points besides the DO... shortcuts: generic tweens, sequences, and
// ending tweens by target.
class DOTween {
public:
    // A tween of any value through a getter and a setter; give it SetTarget / SetLink as needed.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    const Vector2& endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    const Vector3& endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                    float duration);

    // An empty sequence, to be filled in the frame it is made.
    static Engine::Sequence Sequence();

    // Ends every running tween or sequence whose target is `target` (nested tweens are ended with their
    // sequence); with `complete` they jump to their ends first. Returns how many were ended.
    static int Kill(const void* target, bool complete = false);
    template <class T>
    static int Kill(const std::shared_ptr<T>& target, bool complete = false) {
        return Kill(static_cast<const void*>(target.get()), complete);
    }
    static int KillAll(bool complete = false);
    // A running, unpaused tween has this target.
    static bool IsTweening(const void* target);
    static int TotalActiveTweens();
};

}  // namespace Engine
