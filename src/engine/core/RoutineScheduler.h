#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// Runs started routines: resumes each one in the first frame its wait is over, in start order.
//
// The routines that may resume soon wait in one list kept in start order, which a frame walks once:
// those waiting for the next frame, on a predicate or on another routine, and those whose time falls
// due within kNearSeconds. A routine sleeping longer waits in a heap per clock (game, real), costs
// nothing until its wake time comes near, and then joins the list in its place. A stopped routine's
// frame goes at once; its entry is dropped when the walk or the heap reaches it, or when stale heap
// entries outnumber live ones.
class RoutineScheduler {
public:
    // `gameTime` is the runtime's game time, read when a routine begins a game-time wait.
    explicit RoutineScheduler(const double& gameTime) : gameClock_(gameTime) {}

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
    // Timed waits due within this many seconds of their clock's time go straight to the walked list.
    static constexpr double kNearSeconds = 0.25;

    struct Timer {
        double due;
        std::uint64_t sequence;
        RoutineState* state;
    };
    using TimerHeap = std::vector<Timer>;

    // Where a run leaves a routine: ended, waiting in the walked list, or asleep in a heap.
    enum class Outcome : std::uint8_t { Ended, Walks, Sleeps };
    // Runs a routine in `frame` up to its next wait.
    Outcome Run(RoutineState& state, int frame);
    // Ends a routine that finished, threw or was stopped during its run.
    void End(RoutineState& state);
    // Lists a routine that has just waited for the first time.
    void Place(StatePtr state, Outcome outcome);
    void PushTimer(RoutineState& state);
    void Finish(RoutineState& state);
    // Drops the scheduler's reference to a routine that left its lists.
    static void Unlist(RoutineState& state) { StatePtr(std::move(state.listed)); }
    // Moves the heap's timers that fall due within kNearSeconds of `now` to nearing_.
    void DrawNear(TimerHeap& heap, double now);
    // Puts nearing_ into the walked list in start order.
    void MergeNearing();
    // Looks at a walked routine: resumes it when its wait is over; whether it stays in the walked
    // list. Timed waits due by `gameDue` or `realDue` are over.
    bool Visit(RoutineState& state, int frame, double gameDue, double realDue);
    // Visit's less common cases: a wait on a predicate or another routine, an ended routine or owner.
    bool VisitWaiting(RoutineState& state, int frame);
    // Runs a walked routine; whether it stays in the walked list (else it ended or went to sleep).
    bool RunWalked(RoutineState& state, int frame);
    void DropStaleTimers();
    template <class F>
    void ForEachWaiting(F&& visit);

    // The walked list, in start order, except that routines started since the last walk may have
    // been filed out of order (then `unsorted_`): a routine that starts another files itself after it.
    // The routines themselves (what the walk reads is in their state); the walk empties the slots it
    // has passed.
    std::vector<RoutineState*> waiting_;
    // The timers joining the walked list in this frame, and a scratch list for merging them.
    std::vector<RoutineState*> nearing_, merged_;
    TimerHeap gameTimers_, realTimers_;
    // Routines being run by Start, innermost last (a routine may start another, which runs at once).
    // Those run by the walk stay in the walked list meanwhile.
    std::vector<RoutineState*> starting_;
    const double& gameClock_;
    double realTime_ = 0.0;  // the real time at the last walk
    std::size_t live_ = 0;
    bool ticking_ = false;
    bool unsorted_ = false;
    std::size_t staleTimers_ = 0;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace Engine
