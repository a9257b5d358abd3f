/*
 * Runs coroutines frame by frame. Start runs a routine to its first wait, and the outcome of that
 * run files it in the walked list or in a timer heap. Each Tick first draws timers that are nearly
 * due into the list, then walks it in start order, resuming what is ready and closing the gaps.
 * Stopping destroys a suspended routine's frame at once, while its state stays allocated through
 * its own `listed` reference until the list or heap lets go of it. A running routine is only
 * marked and ends when it next hands control back.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Min-heap order: the earliest due first, then the earliest started.
bool Later(const auto& a, const auto& b) {
    // The heap functions keep the greatest element in front, so ordering by "later" brings the
    // earliest to the front: of dues 3.0, 1.5 and 1.5, the 1.5 with the lower sequence comes out
    // first.
    return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
}

bool ByStart(const RoutineState* a, const RoutineState* b) {
    return a->sequence < b->sequence;
}

// For a walked routine waiting on a predicate or on another routine.
bool Ready(const RoutineState& s) {
    if (s.wait == RoutineState::Wait::Until) return s.test(s.predicate);
    if (s.wait == RoutineState::Wait::Other) return !s.other || s.other->finished;
    return true;
}

void LogRoutineException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("A routine threw something that is not an exception");
    }
}

}  // namespace

[[gnu::always_inline]] inline RoutineScheduler::Outcome RoutineScheduler::Run(RoutineState& s, int frame) {
    // The wait that ends this run sets its own.
    s.wait = RoutineState::Wait::None;
    // While this is set, Stop and StopAll only leave a request, because destroying a coroutine
    // frame that is still executing is undefined behaviour.
    s.running = true;
    s.leaf.resume();
    s.running = false;
    s.suspendedFrame = frame;
    // A routine that threw has ended too.
    if (s.finished || s.stopRequested) [[unlikely]] {
        End(s);
        return Outcome::Ended;
    }
    if (s.wait == RoutineState::Wait::GameTime) {
        // The wait noted its length: it falls due that long after the game time of this frame.
        const double seconds = s.until;
        // With game time at 10.0, a wait of 0.5 s falls due at 10.5 and sleeps in the heap, since
        // 0.5 exceeds kNearSeconds. A wait of 0.1 s falls due at 10.1 and stays in the walked
        // list.
        s.until = seconds + gameClock_;
        return seconds > kNearSeconds ? Outcome::Sleeps : Outcome::Walks;
    }
    if (s.wait == RoutineState::Wait::RealTime && s.until > realTime_ + kNearSeconds) return Outcome::Sleeps;
    return Outcome::Walks;
}

void RoutineScheduler::End(RoutineState& s) {
    // Exceptions of awaited routines were rethrown into their parents, so what is left on the
    // outermost promise is one nobody caught. It is taken out here because Finish destroys the
    // promise.
    if (auto error = s.routine.handle().promise().exception) {
        s.routine.handle().promise().exception = nullptr;
        LogRoutineException(error);
    }
    Finish(s);
}

Coroutine RoutineScheduler::Start(MonoBehaviour& owner, Routine routine) {
    if (!routine.handle()) return {};
    auto state = std::make_shared<RoutineState>(std::move(routine));
    state->owner = &owner;
    state->ownerAlive = owner.liveFlag();
    state->sequence = nextSequence_++;
    state->leaf = state->routine.handle();
    // Children copy this pointer from the promise of the routine awaiting them, so it must be set
    // before the first resume.
    state->leaf.promise().state = state.get();
    ++live_;
    ++owner.routineCount_;
    Coroutine handle(state);
    // It runs at once up to its first wait.
    starting_.push_back(state.get());
    const Outcome outcome = Run(*state, Runtime::Current().frameCount());
    starting_.pop_back();
    // A routine that ended in its first run is never listed. Its state dies with this function's
    // reference, and the returned handle then reports it as not running.
    if (outcome != Outcome::Ended) Place(std::move(state), outcome);
    return handle;
}

void RoutineScheduler::PushTimer(RoutineState& s) {
    TimerHeap& heap = s.wait == RoutineState::Wait::GameTime ? gameTimers_ : realTimers_;
    s.inTimerHeap = true;
    heap.push_back({s.until, s.sequence, &s});
    std::push_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
}

void RoutineScheduler::Place(StatePtr state, Outcome outcome) {
    RoutineState& s = *state;
    // The state now owns itself; the lists hold plain pointers. Unlist must therefore run exactly
    // when the last entry for it goes, or the state leaks or is freed too early.
    s.listed = std::move(state);
    if (outcome == Outcome::Sleeps) {
        PushTimer(s);
        return;
    }
    // A routine with sequence 5 that starts number 6 in its first run is filed after it, since 6
    // is placed while 5 is still running. The list then reads 6, 5 and the next Tick sorts it.
    if (!waiting_.empty() && waiting_.back() && waiting_.back()->sequence > s.sequence) unsorted_ = true;
    waiting_.push_back(&s);
}

void RoutineScheduler::Finish(RoutineState& state) {
    // `finished` alone doesn't mean this work is done: a routine that ran to its end has set it
    // already but still holds its frame and its place in the counts.
    if (state.finished && !state.routine.handle()) return;
    state.finished = true;
    state.test = nullptr;
    state.other.reset();
    state.routine.Reset();
    --live_;
    // The owner pointer may dangle once the component is gone, so the live flag is asked first.
    if (state.ownerAlive->alive) --state.owner->routineCount_;
    // The heap entry stays behind and is only counted; DrawNear or DropStaleTimers removes it
    // later.
    if (state.inTimerHeap) ++staleTimers_;
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    auto state = routine.state();
    if (!state || state->finished) return;
    if (state->running)
        state->stopRequested = true;  // a routine stopping itself ends at its next wait
    else
        Finish(*state);
}

template <class F>
void RoutineScheduler::ForEachWaiting(F&& visit) {
    // Copies: finishing a frame runs destructors that may start or stop routines. Those being started
    // are held alive further up the stack.
    std::vector<StatePtr> all;
    for (RoutineState* s : waiting_)
        if (s) all.push_back(s->listed);  // slots the walk has passed are empty
    for (auto& t : gameTimers_) all.push_back(t.state->listed);
    for (auto& t : realTimers_) all.push_back(t.state->listed);
    const std::vector<RoutineState*> starting = starting_;
    for (auto& state : all)
        if (!state->finished) visit(*state);
    for (RoutineState* state : starting)
        if (!state->finished) visit(*state);
}

void RoutineScheduler::StopAll(const MonoBehaviour* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    ForEachWaiting([&](RoutineState& state) {
        if (state.owner != owner) return;
        if (state.running)
            state.stopRequested = true;
        else
            Finish(state);
    });
}

void RoutineScheduler::DrawNear(TimerHeap& heap, double now) {
    // Timers are drawn up to 0.25 s early: at 10.0 one due at 10.2 joins the list, and Visit holds
    // it there until its time. Routines due in the same frame can thus resume in start order,
    // whichever clock or list they came from.
    while (!heap.empty() && heap.front().due <= now + kNearSeconds) {
        std::pop_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
        RoutineState& s = *heap.back().state;
        heap.pop_back();
        s.inTimerHeap = false;
        if (s.finished) {
            --staleTimers_;
            Unlist(s);
            continue;
        }
        nearing_.push_back(&s);
    }
}

void RoutineScheduler::MergeNearing() {
    std::sort(nearing_.begin(), nearing_.end(), ByStart);
    // When all the newcomers started after the last listed routine, appending keeps the order and
    // saves the merge.
    if (waiting_.empty() || waiting_.back()->sequence < nearing_.front()->sequence) {
        waiting_.insert(waiting_.end(), nearing_.begin(), nearing_.end());
    } else {
        merged_.clear();
        std::merge(waiting_.begin(), waiting_.end(), nearing_.begin(), nearing_.end(),
                   std::back_inserter(merged_), ByStart);
        waiting_.swap(merged_);
        merged_.clear();
    }
    nearing_.clear();
}

[[gnu::always_inline]] inline bool RoutineScheduler::RunWalked(RoutineState& s, int frame) {
    switch (Run(s, frame)) {
        case Outcome::Walks:
            return true;
        case Outcome::Sleeps:
            PushTimer(s);
            return false;
        case Outcome::Ended:
            break;
    }
    return false;
}

bool RoutineScheduler::Visit(RoutineState& s, int frame, double gameDue, double realDue) {
    // A timed wait that is not due yet waits on.
    if ((s.wait == RoutineState::Wait::GameTime && s.until > gameDue) ||
        (s.wait == RoutineState::Wait::RealTime && s.until > realDue))
        return true;
    if (frame <= s.suspendedFrame) return true;  // never twice in one frame
    if (s.finished || !s.ownerAlive->alive || s.wait == RoutineState::Wait::Until ||
        s.wait == RoutineState::Wait::Other) [[unlikely]]
        return VisitWaiting(s, frame);
    // Routines it starts meanwhile are filed at the end of the list.
    return RunWalked(s, frame);
}

bool RoutineScheduler::VisitWaiting(RoutineState& s, int frame) {
    if (s.finished) return false;
    if (!s.ownerAlive->alive) {
        Finish(s);
        return false;
    }
    bool ready = false;
    try {
        ready = Ready(s);
    } catch (...) {
        LogRoutineException(std::current_exception());
        Finish(s);
        return false;
    }
    if (!ready) return true;
    // Lets go of the awaited routine's state before resuming, as the next wait may name another.
    if (s.wait == RoutineState::Wait::Other) s.other.reset();
    return RunWalked(s, frame);
}

void RoutineScheduler::Tick(int frame, double gameTime, double realTime) {
    // A frame stepped from inside a routine resumes nothing: the outer frame's pass is under way.
    if (ticking_) return;
    ticking_ = true;
    realTime_ = realTime;
    if (unsorted_) std::sort(waiting_.begin(), waiting_.end(), ByStart);
    unsorted_ = false;
    DrawNear(gameTimers_, gameTime);
    DrawNear(realTimers_, realTime);
    if (!nearing_.empty()) MergeNearing();

    // One walk in start order, closing up behind it. Routines started meanwhile are filed after
    // `count` and wait for the next frame.
    const std::size_t count = waiting_.size();
    const double gameDue = gameTime + kTimeTolerance, realDue = realTime + kTimeTolerance;
    std::size_t kept = 0;
    // Indexed, because a routine started during the walk may make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* s = waiting_[i];
        const bool stays = Visit(*s, frame, gameDue, realDue);
        // The slot is emptied only after the visit, so StopAll can still find the routine while it
        // runs. `kept` never passes `i`: if the second of four ends, the others fill slots 0 to 2
        // and the erase below removes slot 3.
        waiting_[i] = nullptr;
        if (stays)
            waiting_[kept++] = s;
        else if (!s->inTimerHeap)
            Unlist(*s);  // it ended
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept),
                   waiting_.begin() + static_cast<std::ptrdiff_t>(count));
    DropStaleTimers();
    ticking_ = false;
}

void RoutineScheduler::DropStaleTimers() {
    // With 64 stale entries the heaps are swept at 128 entries in total but not at 129, so the
    // cost of a sweep is spread over many stops.
    if (staleTimers_ < 64 || staleTimers_ * 2 < gameTimers_.size() + realTimers_.size()) return;
    for (TimerHeap* heap : {&gameTimers_, &realTimers_}) {
        std::erase_if(*heap, [](const Timer& t) {
            if (!t.state->finished) return false;
            Unlist(*t.state);
            return true;
        });
        // Erasing from the middle breaks the heap order, which push_heap and pop_heap rely on.
        std::make_heap(heap->begin(), heap->end(), Later<Timer, Timer>);
    }
    staleTimers_ = 0;
}

void RoutineScheduler::Clear() {
    // Frames are destroyed first, while `listed` still keeps the states alive; the references are
    // dropped afterwards.
    ForEachWaiting([&](RoutineState& state) { Finish(state); });
    for (RoutineState* s : waiting_)
        if (s) Unlist(*s);
    for (TimerHeap* heap : {&gameTimers_, &realTimers_})
        for (Timer& t : *heap) Unlist(*t.state);
    for (RoutineState* s : nearing_) Unlist(*s);
    waiting_.clear();
    nearing_.clear();
    gameTimers_.clear();
    realTimers_.clear();
    live_ = 0;
    staleTimers_ = 0;
    unsorted_ = false;
}

}  // namespace Engine
