#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Engine {

class MonoBehaviour;
struct RoutineState;

// The return type of a routine: a C++20 coroutine run by the engine between Update and LateUpdate.
//
//   Routine Blink(Renderer& r) {
//       while (true) { r.SetEnabled(!r.enabled()); co_await WaitForSeconds{0.5f}; }
//   }
//
// Start it with MonoBehaviour::StartCoroutine, or run it inside another routine with `co_await`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    Handle handle() const { return handle_; }
    // Destroys the coroutine frame (and the frames of routines it awaits).
    void Reset() { Release(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;         // the started routine this frame runs in
        std::coroutine_handle<> continuation;  // the routine awaiting this one
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    // Awaiting a routine runs it to its end inside the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a started routine is waiting for.
struct RoutineState {
    enum class Wait : std::uint8_t { None, NextFrame, GameTime, RealTime, Until, Other };

    Routine routine;
    Routine::Handle leaf;  // the innermost routine of the await chain: the one to resume
    // The component that started it; the routine never runs once that is gone.
    MonoBehaviour* owner = nullptr;
    std::shared_ptr<LiveFlag> ownerAlive;
    Wait wait = Wait::None;
    int suspendedFrame = 0;  // the frame in which it last waited
    // The due time of a timed wait (a game-time wait notes its length here until the run ends).
    double until = 0.0;
    // A WaitUntil's predicate, which stays in the awaiting routine's frame while it waits.
    bool (*test)(const void* predicate) = nullptr;
    const void* predicate = nullptr;
    std::shared_ptr<RoutineState> other;
    // Start order: routines due in the same frame resume in it.
    std::uint64_t sequence = 0;
    // The scheduler's own reference, held while the routine is in one of its lists.
    std::shared_ptr<RoutineState> listed;
    bool inTimerHeap = false;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;

    explicit RoutineState(Routine r) : routine(std::move(r)) {}
};

// A handle to a started routine: stop it, ask whether it runs, or `co_await` its end.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->finished; }
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_.lock()}; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// The scheduler notes the frame of the wait when the routine hands control back.
inline void Suspend(Routine::Handle h, RoutineState::Wait wait, double until = 0.0) {
    RoutineState* state = h.promise().state;
    state->leaf = h;
    state->wait = wait;
    state->until = until;
}
void SuspendUntil(Routine::Handle h, bool (*test)(const void*), const void* predicate);
void SuspendOn(Routine::Handle h, std::shared_ptr<RoutineState> other);
double RealTimeNow();
}  // namespace detail

// The awaitables a routine waits on.
//
// GCC 12 destroys an aggregate or a lambda written inside a `co_await` operand twice, once at a wrong
// address, so whatever such a temporary owns is released twice. The rule for every awaitable here:
// what can be built in the operand owns nothing (WaitForSeconds and NextFrame hold plain values), and
// WaitUntil refuses at compile time to be awaited as a temporary when its predicate owns something (a
// lambda capturing a shared_ptr or a string by value, a std::function). Name such a one first:
//
//   WaitUntil done{[request] { return request->isDone(); }};
//   co_await done;
//
// A predicate that captures by reference or captures `this` can be awaited in place. Values a
// function returns (a Routine, a Coroutine's wait) are destroyed once and are safe.

// Waits `seconds` of game time (scaled; held while the time scale is 0). At least until the next frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    // Game time stands still during a frame: the scheduler adds it when the routine hands control back.
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, RoutineState::Wait::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale. At least until the next frame.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::Suspend(h, RoutineState::Wait::RealTime, detail::RealTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, RoutineState::Wait::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (from the next one on) in which `predicate()` is true. The predicate is
// kept here, in the awaiting routine's frame, and nothing is copied per frame.
template <class Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}

    struct Awaiter {
        const Predicate* predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const { detail::SuspendUntil(h, &Test, predicate); }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() const& { return Awaiter{&predicate_}; }
    Awaiter operator co_await() && requires std::is_trivially_destructible_v<Predicate> {
        return Awaiter{&predicate_};
    }
    // A temporary whose predicate owns something: GCC 12 would release it twice (see above).
    Awaiter operator co_await() && requires(!std::is_trivially_destructible_v<Predicate>) = delete;

private:
    static bool Test(const void* predicate) { return (*static_cast<const Predicate*>(predicate))(); }

    Predicate predicate_;
};

}  // namespace Engine
