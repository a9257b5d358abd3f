#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Firebase {

enum class TaskStatus { Pending, RanToCompletion, Canceled, Faulted };

namespace detail {
// Queues `work` for the SDK's worker thread (joined when the runtime ends).
void RunOnWorker(std::function<void()> work);
}  // namespace detail

// The result of an asynchronous SDK call. Continuations run off the main thread: on the thread that
// ends the task, or queued for the SDK's worker when the task had already ended.
template <class T = std::monostate>
class Task {
public:
    Task() : state_(std::make_shared<State>()) {}

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    T Result() const {
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }
    // Why a faulted task failed.
    std::string Exception() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    void ContinueWith(std::function<void(Task)> continuation) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back(std::move(continuation));
                return;
            }
        }
        detail::RunOnWorker([self = *this, continuation = std::move(continuation)] { continuation(self); });
    }

    // The SDK's side: ends the task and runs its continuations on the calling thread.
    void SetResult(T result) { End(TaskStatus::RanToCompletion, std::move(result), {}); }
    void SetCanceled() { End(TaskStatus::Canceled, T{}, {}); }
    void SetFaulted(std::string error) { End(TaskStatus::Faulted, T{}, std::move(error)); }

private:
    struct State {
        std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        T result{};
        std::string error;
        std::vector<std::function<void(Task)>> continuations;
    };

    void End(TaskStatus status, T result, std::string error) {
        std::vector<std::function<void(Task)>> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) return;
            state_->status = status;
            state_->result = std::move(result);
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        for (auto& continuation : continuations) continuation(*this);
    }

    std::shared_ptr<State> state_;
};

}  // namespace Firebase
