/*
 * Checks that a behaviour may still start work, then passes routines to the runtime's routine
 * scheduler and delayed calls to its DelayedCalls. Nothing is run here directly.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace Engine {

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + gameObject().name() +
                        "' is inactive!");
        // The empty handle reports not running, and awaiting it continues at once. The refused
        // routine never executes any of its body, since routines start suspended.
        return {};
    }
    if (beingDestroyed()) {
        Debug::LogWarning("Coroutine couldn't be started because '" + gameObject().name() +
                          "' is being destroyed");
        return {};
    }
    return Runtime::Current().routines().Start(*this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
    Runtime::Current().routines().Stop(routine);
}
void MonoBehaviour::StopAllCoroutines() {
    Runtime::Current().routines().StopAll(this);
}

void MonoBehaviour::Invoke(std::function<void()> action, float seconds) {
    // A repeat rate of zero marks a one-off call.
    InvokeRepeating(std::move(action), seconds, 0.0f);
}

void MonoBehaviour::InvokeRepeating(std::function<void()> action, float seconds, float repeatRate) {
    // Unlike StartCoroutine, this accepts an inactive object: only destruction prevents
    // scheduling.
    if (beingDestroyed()) {
        Debug::LogWarning("Invoke couldn't be scheduled because '" + gameObject().name() +
                          "' is being destroyed");
        return;
    }
    auto& runtime = Runtime::Current();
    // The current frame goes along with the time so that even a zero delay waits for a later
    // frame.
    runtime.delayedCalls().Invoke(*this, std::move(action), runtime.gameTime(), runtime.frameCount(), seconds,
                                  repeatRate);
}

// Drops all delayed calls of this behaviour. Called from inside a repeating action, it lets that
// run finish and prevents the next.
void MonoBehaviour::CancelInvoke() {
    Runtime::Current().delayedCalls().Cancel(*this);
}
bool MonoBehaviour::IsInvoking() const {
    return Runtime::Current().delayedCalls().IsInvoking(*this);
}

}  // namespace Engine
