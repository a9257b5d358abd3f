/*
 * Drives coroutines from their first resume to their end, through one state object shared by the
 * scheduler's lists and the Coroutine handles. Starting a routine resumes it at once, and what it
 * then waits on decides whether it is filed in the polled list or in one of two timer heaps. A
 * tick gathers the polled routines and the due timers, sorts them by start number and resumes the
 * ready ones, which files them again. Ending a routine releases its coroutine frame immediately,
 * while its heap entry may linger, counted as stale, until it is popped or swept.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Min-heap order: the earliest due first, then the earliest started.
bool Later(const auto& a, const auto& b) {
    return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
}

bool IsTimer(RoutineState::Wait wait) {
    return wait == RoutineState::Wait::GameTime || wait == RoutineState::Wait::RealTime;
}

// For the routines that are checked every frame; timers come out of their heaps only when due.
bool Ready(const RoutineState& s, int frame) {
    if (frame <= s.suspendedFrame) return false;  // never twice in one frame
    switch (s.wait) {
        case RoutineState::Wait::Until:
            return s.test(s.predicate);
        // Because candidates run in start order, routine 7 waiting on routine 3 can resume in the
        // same tick that ends 3, while routine 3 waiting on 7 has already been checked and resumes
        // a frame later.
        case RoutineState::Wait::Other:
            return !s.other || s.other->finished;
        default:
            return true;
    }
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

Coroutine RoutineScheduler::Start(MonoBehaviour& owner, Routine routine) {
    if (!routine.handle()) return {};
    auto state = std::make_shared<RoutineState>(std::move(routine));
    state->owner = &owner;
    state->ownerAlive = owner.liveFlag();
    state->sequence = nextSequence_++;
    state->leaf = state->routine.handle();
    state->leaf.promise().state = state.get();
    ++live_;
    ++owner.routineCount_;
    // The handle takes its share before Resume, so it stays valid even if the routine ends during
    // this first run.
    Coroutine handle(state);
    Resume(std::move(state));  // runs at once up to its first wait
    return handle;
}

void RoutineScheduler::Resume(StatePtr state) {
    RoutineState& s = *state;
    s.running = true;
    // The old wait is wiped first, so a routine that suspends without naming a new one is polled
    // and counts as ready in the next frame.
    s.wait = RoutineState::Wait::None;
    s.test = nullptr;
    s.other.reset();
    // While it runs, the routine is in neither the polled list nor a heap; this entry lets StopAll
    // and Clear still find it.
    running_.push_back(state);
    s.leaf.resume();
    running_.pop_back();
    s.running = false;
    // The exception is read from the outermost coroutine, not from the leaf that was resumed. It
    // is logged and ends this routine alone, so the tick goes on with the others.
    if (auto error = s.routine.handle().promise().exception) {
        s.routine.handle().promise().exception = nullptr;
        LogRoutineException(error);
        s.finished = true;
    }
    if (s.finished || s.stopRequested) {
        Finish(s);
        return;
    }
    Place(std::move(state));
}

void RoutineScheduler::Place(StatePtr state) {
    RoutineState& s = *state;
    if (!IsTimer(s.wait)) {
        polled_.push_back(std::move(state));
        return;
    }
    TimerHeap& heap = s.wait == RoutineState::Wait::GameTime ? gameTimers_ : realTimers_;
    s.inTimerHeap = true;
    heap.push_back({s.until, s.sequence, std::move(state)});
    std::push_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
}

// The early return needs both the flag and an empty handle, since a routine may arrive here
// already marked finished with its frame still to be released. The flag is set before Reset, so
// destructors in the frame that call Stop on this routine return without effect. The owner's
// counter is touched only while the owner is alive, and an entry still in a heap is counted as
// stale instead of being searched for.
void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished && !state.routine.handle()) return;
    state.finished = true;
    state.test = nullptr;
    state.other.reset();
    state.routine.Reset();
    --live_;
    if (state.ownerAlive->alive) --state.owner->routineCount_;
    if (state.inTimerHeap) ++staleTimers_;
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    auto state = routine.state();
    if (!state || state->finished) return;
    // Destroying a coroutine frame that is still executing is undefined behaviour, so Resume does
    // it once control has returned.
    if (state->running)
        state->stopRequested = true;  // a routine stopping itself ends at its next wait
    else
        Finish(*state);
}

template <class F>
void RoutineScheduler::ForEachWaiting(F&& visit) {
    // Copies: finishing a frame runs destructors that may start or stop routines.
    std::vector<StatePtr> all(polled_.begin(), polled_.end());
    for (auto& t : gameTimers_) all.push_back(t.state);
    for (auto& t : realTimers_) all.push_back(t.state);
    for (auto& c : candidates_)
        if (c) all.push_back(c);
    all.insert(all.end(), running_.begin(), running_.end());
    for (auto& state : all)
        if (!state->finished) visit(*state);
}

void RoutineScheduler::StopAll(const MonoBehaviour* owner) {
    // The owner's own counter saves copying all the lists when it has no routines.
    if (!owner || owner->routineCount_ == 0) return;
    ForEachWaiting([&](RoutineState& state) {
        if (state.owner != owner) return;
        if (state.running)
            state.stopRequested = true;
        else
            Finish(state);
    });
}

void RoutineScheduler::TakeDue(TimerHeap& heap, double now, int frame) {
    while (!heap.empty() && heap.front().due <= now + kTimeTolerance) {
        std::pop_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
        Timer timer = std::move(heap.back());
        heap.pop_back();
        RoutineState& s = *timer.state;
        s.inTimerHeap = false;
        if (s.finished) {
            --staleTimers_;
        } else if (frame <= s.suspendedFrame) {
            // Set aside until the loop ends: pushed back at once, this entry would still be due,
            // come to the front again and keep the loop from ending.
            heldBack_.push_back(std::move(timer));  // suspended in this very frame: next frame
        } else {
            candidates_.push_back(std::move(timer.state));
        }
    }
    for (auto& timer : heldBack_) {
        timer.state->inTimerHeap = true;
        heap.push_back(std::move(timer));
        std::push_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
    }
    heldBack_.clear();
}

void RoutineScheduler::Tick(int frame, double gameTime, double realTime) {
    candidates_.clear();
    // The swap leaves polled_ empty, ready to receive what is filed for the next frame.
    candidates_.swap(polled_);
    TakeDue(gameTimers_, gameTime, frame);
    TakeDue(realTimers_, realTime, frame);
    std::sort(candidates_.begin(), candidates_.end(),
              [](const StatePtr& a, const StatePtr& b) { return a->sequence < b->sequence; });

    // Nothing else adds to the candidates: what resumes here files itself in polled_ or a heap, for
    // the next frame.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        // Moving out leaves a null slot, which ForEachWaiting skips when a resumed routine stops
        // others.
        StatePtr state = std::move(candidates_[i]);
        RoutineState& s = *state;
        // A routine resumed earlier in this loop may have stopped this one.
        if (s.finished) continue;
        if (!s.ownerAlive->alive) {
            Finish(s);
            continue;
        }
        bool ready = false;
        try {
            // Timers need no further check, as TakeDue has already compared their due time and
            // frame.
            ready = IsTimer(s.wait) || Ready(s, frame);
        } catch (...) {
            LogRoutineException(std::current_exception());
            Finish(s);
            continue;
        }
        if (ready)
            Resume(std::move(state));
        else
            polled_.push_back(std::move(state));
    }
    candidates_.clear();  // keeps its capacity for the next frame
    DropStaleTimers();
}

void RoutineScheduler::DropStaleTimers() {
    // Sweeps once there are at least 64 stale entries and they make up half of both heaps
    // together: 64 of 128 triggers it, 64 of 129 does not. The cost of a sweep is thus spread over
    // many stops.
    if (staleTimers_ < 64 || staleTimers_ * 2 < gameTimers_.size() + realTimers_.size()) return;
    for (TimerHeap* heap : {&gameTimers_, &realTimers_}) {
        std::erase_if(*heap, [](const Timer& t) { return t.state->finished; });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(heap->begin(), heap->end(), Later<Timer, Timer>);
    }
    staleTimers_ = 0;
}

void RoutineScheduler::Clear() {
    // Finish counts each heap entry as stale, so that counter is zeroed below, once the heaps are
    // empty.
    ForEachWaiting([&](RoutineState& state) { Finish(state); });
    polled_.clear();
    gameTimers_.clear();
    realTimers_.clear();
    candidates_.clear();
    live_ = 0;
    staleTimers_ = 0;
}

}  // namespace Engine
