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

    // A routine waiting in the walked list, with what the walk reads of it without a look at the
    // routine itself: its start order, and for a timed wait the time it falls due.
    struct Waiting {
        StatePtr state;
        std::uint64_t sequence;
        double due;
        RoutineState::Wait wait;
    };
    struct Timer {
        double due;
        std::uint64_t sequence;
        StatePtr state;
    };
    using TimerHeap = std::vector<Timer>;

    // Runs a routine in `frame` up to its next wait; false when it ended there.
    bool Run(RoutineState& state, int frame);
    // Files a routine that has just waited and is in no list.
    void Place(StatePtr state);
    // A timed wait that falls due beyond kNearSeconds of its clock's time.
    bool Sleeps(const RoutineState& state) const;
    void PushTimer(StatePtr state);
    void Finish(RoutineState& state);
    // Moves the heap's timers that fall due within kNearSeconds of `now` to nearing_.
    void DrawNear(TimerHeap& heap, double now);
    // Puts nearing_ into the walked list in start order.
    void MergeNearing();
    // Looks at the walked routine at `i`: resumes it when its wait is over; whether it stays listed.
    bool Visit(std::size_t i, int frame, double gameTime, double realTime);
    void DropStaleTimers();
    template <class F>
    void ForEachWaiting(F&& visit);

    // The walked list, in start order, except that routines started since the last walk may have
    // been filed out of order (then `unsorted_`): a routine that starts another files itself after it.
    std::vector<Waiting> waiting_;
    // The timers joining the walked list in this frame, and a scratch list for merging them.
    std::vector<Waiting> nearing_, merged_;
    TimerHeap gameTimers_, realTimers_;
    // Routines being run by Start, innermost last (a routine may start another, which runs at once).
    // Those run by the walk stay in the walked list meanwhile.
    std::vector<RoutineState*> starting_;
    double gameTime_ = 0.0, realTime_ = 0.0;  // the clocks at the last walk
    std::size_t live_ = 0;
    bool ticking_ = false;
    bool unsorted_ = false;
    std::size_t staleTimers_ = 0;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace Engine
