/*
 * Carries tasks from other threads to the main thread through one static queue: producers append
 * under its mutex, and the frame update takes tasks off the front and runs them.
 */
#include "utils/DoOnMainThread.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Quorvale::Utils {

DoOnMainThread::TaskQueue DoOnMainThread::tasks;

namespace {

const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] {
        std::lock_guard guard(DoOnMainThread::tasks.lock);
        DoOnMainThread::tasks.items.clear();
        DoOnMainThread::tasks.count = 0;
    });
    return true;
}();

}  // namespace

void DoOnMainThread::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

void DoOnMainThread::QueueOnMainThread(std::function<void()> task) {
    std::lock_guard guard(tasks.lock);
    tasks.items.push_back(std::move(task));
    // Raised after the push and under the lock, so a positive count means the item is there once
    // the lock is taken.
    tasks.count.fetch_add(1, std::memory_order_release);
}

void DoOnMainThread::HandleTasks() {
    while (tasks.count.load(std::memory_order_acquire) > 0) {
        std::function<void()> task;
        {
            std::lock_guard guard(tasks.lock);
            if (!tasks.items.empty()) {
                task = std::move(tasks.items.front());
                tasks.items.pop_front();
                // Removed and counted off before it runs, so a task that throws is not run again.
                tasks.count.fetch_sub(1, std::memory_order_release);
            }
        }
        if (task) task();  // outside the lock: a task may queue more
    }
}

}  // namespace Quorvale::Utils
