/*
 * Moves control between the coroutine frames of one started routine and records in their shared
 * RoutineState what the routine waits for. Awaiting a child makes it the leaf and enters it at
 * once; its end hands leaf and control back to the parent. The scheduler resumes only the leaf, so
 * each switch must keep it current.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.continuation) {
        // Back to the routine that awaited this one.
        promise.state->leaf = Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    if (promise.state) promise.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    promise.state = parent.promise().state;
    promise.continuation = parent;
    promise.state->leaf = child;
    return child;
}

// The child's exception is rethrown inside the parent's frame, so it climbs the await chain one
// routine at a time.
void Routine::ChildAwaiter::await_resume() const {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void Coroutine::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    detail::SuspendOn(h, target);
}

namespace detail {

void SuspendUntil(Routine::Handle h, bool (*test)(const void*), const void* predicate) {
    Suspend(h, RoutineState::Wait::Until);
    h.promise().state->test = test;
    h.promise().state->predicate = predicate;
}

void SuspendOn(Routine::Handle h, std::shared_ptr<RoutineState> other) {
    Suspend(h, RoutineState::Wait::Other);
    h.promise().state->other = std::move(other);
}

double RealTimeNow() {
    return Runtime::Current().realtimeSinceStartup();
}

}  // namespace detail
}  // namespace Engine
