#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace Engine {

class Routine;
class Coroutine;

// A behaviour that can also run routines and delayed calls. Routines stop when the object is
// deactivated or the behaviour destroyed; delayed calls stop only with destruction.
class MonoBehaviour : public Behaviour {
public:
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls `action` after `seconds` of game time (scaled), then every `repeatRate` seconds when it is
    // above zero.
    void Invoke(std::function<void()> action, float seconds);
    void InvokeRepeating(std::function<void()> action, float seconds, float repeatRate);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class RoutineScheduler;
    int routineCount_ = 0;  // started and not ended: StopAll has nothing to do at zero
};

}  // namespace Engine
