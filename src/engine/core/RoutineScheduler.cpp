#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

// Waits are given in float seconds: compare at float resolution, not double.
constexpr double kTimeEpsilon = 1e-6;

bool Ready(RoutineState& s, int frame, double gameTime, double realTime) {
    if (frame <= s.suspendedFrame) return false;  // never twice in one frame
    switch (s.wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::NextFrame:
            return true;
        case RoutineState::Wait::GameTime:
            return gameTime + kTimeEpsilon >= s.until;
        case RoutineState::Wait::RealTime:
            return realTime + kTimeEpsilon >= s.until;
        case RoutineState::Wait::Until:
            return s.test(s.predicate);
        case RoutineState::Wait::Other:
            return !s.other || s.other->finished;
    }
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

Coroutine RoutineScheduler::Start(MonoBehaviour& owner, Routine routine) {
    if (!routine.handle()) return {};
    auto state = std::make_shared<RoutineState>(std::move(routine));
    state->owner = &owner;
    state->ownerAlive = owner.liveFlag();
    state->leaf = state->routine.handle();
    state->leaf.promise().state = state.get();
    states_.push_back(state);
    Resume(*state);  // runs at once up to its first wait
    return Coroutine(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    state.wait = RoutineState::Wait::None;
    state.test = nullptr;
    state.predicate = nullptr;
    state.other.reset();
    state.leaf.resume();
    state.running = false;
    if (auto error = state.routine.handle().promise().exception) {
        state.routine.handle().promise().exception = nullptr;
        LogRoutineException(error);
        state.finished = true;
    }
    if (state.finished || state.stopRequested) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.test = nullptr;
    state.predicate = nullptr;
    state.other.reset();
    state.routine.Reset();
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    auto state = routine.state();
    if (!state || state->finished) return;
    if (state->running)
        state->stopRequested = true;  // a routine stopping itself ends at its next wait
    else
        Finish(*state);
}

void RoutineScheduler::StopAll(const MonoBehaviour* owner) {
    // Index loop: destroying a frame can run destructors that start or stop routines.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto state = states_[i];
        if (state->owner != owner || state->finished) continue;
        if (state->running)
            state->stopRequested = true;
        else
            Finish(*state);
    }
}

void RoutineScheduler::Tick(int frame, double gameTime, double realTime) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto state = states_[i];  // a copy: resuming may append to states_
        if (state->finished) continue;
        if (!state->ownerAlive->alive) {
            Finish(*state);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(*state, frame, gameTime, realTime);
        } catch (...) {
            LogRoutineException(std::current_exception());
            Finish(*state);
            continue;
        }
        if (ready) Resume(*state);
    }
    std::erase_if(states_, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
    for (auto& s : states_) Finish(*s);
    states_.clear();
}

}  // namespace Engine
