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
    return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
}

bool ByStart(const auto& a, const auto& b) {
    return a.sequence < b.sequence;
}

// For a walked routine whose timed wait, if any, is due.
bool Ready(const RoutineState& s, int frame) {
    if (frame <= s.suspendedFrame) return false;  // never twice in one frame
    switch (s.wait) {
        case RoutineState::Wait::Until:
            return s.test(s.predicate);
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
    Coroutine handle(state);
    // It runs at once up to its first wait.
    starting_.push_back(state.get());
    const bool waits = Run(*state, Runtime::Current().frameCount());
    starting_.pop_back();
    if (waits) Place(std::move(state));
    return handle;
}

bool RoutineScheduler::Run(RoutineState& s, int frame) {
    // What the last wait held goes now; the wait that ends this run sets its own.
    if (s.wait == RoutineState::Wait::Other) s.other.reset();
    s.wait = RoutineState::Wait::None;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    s.suspendedFrame = frame;
    if (auto error = s.routine.handle().promise().exception) {
        s.routine.handle().promise().exception = nullptr;
        LogRoutineException(error);
        s.finished = true;
    }
    if (s.finished || s.stopRequested) {
        Finish(s);
        return false;
    }
    return true;
}

bool RoutineScheduler::Sleeps(const RoutineState& s) const {
    switch (s.wait) {
        case RoutineState::Wait::GameTime:
            return s.until > gameTime_ + kNearSeconds;
        case RoutineState::Wait::RealTime:
            return s.until > realTime_ + kNearSeconds;
        default:
            return false;
    }
}

void RoutineScheduler::PushTimer(StatePtr state) {
    TimerHeap& heap = state->wait == RoutineState::Wait::GameTime ? gameTimers_ : realTimers_;
    state->inTimerHeap = true;
    const double due = state->until;
    const std::uint64_t sequence = state->sequence;
    heap.push_back({due, sequence, std::move(state)});
    std::push_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
}

void RoutineScheduler::Place(StatePtr state) {
    if (Sleeps(*state)) {
        PushTimer(std::move(state));
        return;
    }
    const std::uint64_t sequence = state->sequence;
    if (!waiting_.empty() && waiting_.back().sequence > sequence) unsorted_ = true;
    const double due = state->until;
    const RoutineState::Wait wait = state->wait;
    waiting_.push_back({std::move(state), sequence, due, wait});
}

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
    for (const Waiting& w : waiting_)
        if (w.state) all.push_back(w.state);  // entries the walk has moved on are empty
    for (auto& t : gameTimers_) all.push_back(t.state);
    for (auto& t : realTimers_) all.push_back(t.state);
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
    while (!heap.empty() && heap.front().due <= now + kNearSeconds) {
        std::pop_heap(heap.begin(), heap.end(), Later<Timer, Timer>);
        Timer timer = std::move(heap.back());
        heap.pop_back();
        RoutineState& s = *timer.state;
        s.inTimerHeap = false;
        if (s.finished) {
            --staleTimers_;
            continue;
        }
        nearing_.push_back({std::move(timer.state), timer.sequence, timer.due, s.wait});
    }
}

void RoutineScheduler::MergeNearing() {
    std::sort(nearing_.begin(), nearing_.end(), ByStart<Waiting, Waiting>);
    if (waiting_.empty() || waiting_.back().sequence < nearing_.front().sequence) {
        std::move(nearing_.begin(), nearing_.end(), std::back_inserter(waiting_));
    } else {
        merged_.clear();
        std::merge(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()),
                   std::make_move_iterator(nearing_.begin()), std::make_move_iterator(nearing_.end()),
                   std::back_inserter(merged_), ByStart<Waiting, Waiting>);
        waiting_.swap(merged_);
        merged_.clear();
    }
    nearing_.clear();
}

bool RoutineScheduler::Visit(std::size_t i, int frame, double gameTime, double realTime) {
    const Waiting& entry = waiting_[i];
    // A timed wait that is not due yet waits on without a look at its routine.
    if ((entry.wait == RoutineState::Wait::GameTime && entry.due > gameTime + kTimeTolerance) ||
        (entry.wait == RoutineState::Wait::RealTime && entry.due > realTime + kTimeTolerance))
        return true;
    RoutineState& s = *entry.state;
    if (s.finished) return false;
    if (!s.ownerAlive->alive) {
        Finish(s);
        return false;
    }
    bool ready = false;
    try {
        ready = Ready(s, frame);
    } catch (...) {
        LogRoutineException(std::current_exception());
        Finish(s);
        return false;
    }
    if (!ready) return true;
    // The entry stays in place while the routine runs (routines it starts may grow the list).
    if (!Run(s, frame)) return false;
    Waiting& after = waiting_[i];
    if (Sleeps(s)) {
        PushTimer(std::move(after.state));
        return false;
    }
    after.wait = s.wait;
    after.due = s.until;
    return true;
}

void RoutineScheduler::Tick(int frame, double gameTime, double realTime) {
    // A frame stepped from inside a routine resumes nothing: the outer frame's pass is under way.
    if (ticking_) return;
    ticking_ = true;
    gameTime_ = gameTime;
    realTime_ = realTime;
    if (unsorted_) std::sort(waiting_.begin(), waiting_.end(), ByStart<Waiting, Waiting>);
    unsorted_ = false;
    DrawNear(gameTimers_, gameTime);
    DrawNear(realTimers_, realTime);
    if (!nearing_.empty()) MergeNearing();

    // One walk in start order, closing up behind it. Routines started meanwhile are filed after
    // `count` and wait for the next frame.
    const std::size_t count = waiting_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!Visit(i, frame, gameTime, realTime)) continue;
        if (kept != i) waiting_[kept] = std::move(waiting_[i]);
        ++kept;
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept),
                   waiting_.begin() + static_cast<std::ptrdiff_t>(count));
    DropStaleTimers();
    ticking_ = false;
}

void RoutineScheduler::DropStaleTimers() {
    if (staleTimers_ < 64 || staleTimers_ * 2 < gameTimers_.size() + realTimers_.size()) return;
    for (TimerHeap* heap : {&gameTimers_, &realTimers_}) {
        std::erase_if(*heap, [](const Timer& t) { return t.state->finished; });
        std::make_heap(heap->begin(), heap->end(), Later<Timer, Timer>);
    }
    staleTimers_ = 0;
}

void RoutineScheduler::Clear() {
    ForEachWaiting([&](RoutineState& state) { Finish(state); });
    waiting_.clear();
    nearing_.clear();
    gameTimers_.clear();
    realTimers_.clear();
    live_ = 0;
    staleTimers_ = 0;
    unsorted_ = false;
}

}  // namespace Engine
