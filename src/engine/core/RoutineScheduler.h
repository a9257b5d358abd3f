#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// Runs started routines: resumes each one in the first frame its wait is over, in start order.
//
// Routines waiting on a time sleep in a heap per clock (game, real) and cost nothing until they are
// due; those waiting for the next frame, on a predicate or on another routine are checked every frame.
// A stopped routine's frame goes at once; its heap entry is dropped when it comes up, or when stale
// entries outnumber live ones.
class RoutineScheduler {
public:
    Coroutine Start(MonoBehaviour& owner, Routine routine);
    void Stop(const Coroutine& routine);
    void StopAll(const MonoBehaviour* owner);
    // Resumes every routine whose wait is over in this frame.
    void Tick(int frame, double gameTime, double realTime);
    void Clear();
    // Routines started and not yet ended.
    std::size_t count() const { return live_; }

private:
    using StatePtr = std::shared_ptr<RoutineState>;
    struct Timer {
        double due;
        std::uint64_t sequence;
        StatePtr state;
    };
    using TimerHeap = std::vector<Timer>;

    void Resume(StatePtr state);
    // Files a suspended routine by what it waits on.
    void Place(StatePtr state);
    void Finish(RoutineState& state);
    void TakeDue(TimerHeap& heap, double now, int frame);
    void DropStaleTimers();
    template <class F>
    void ForEachWaiting(F&& visit);

    std::vector<StatePtr> polled_;
    TimerHeap gameTimers_, realTimers_;
    // Reused every frame: the routines to look at, in start order.
    std::vector<StatePtr> candidates_;
    std::vector<Timer> heldBack_;
    // Being resumed now, innermost last (a routine may start another, which runs at once).
    std::vector<StatePtr> running_;
    std::size_t live_ = 0;
    std::size_t staleTimers_ = 0;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace Engine
