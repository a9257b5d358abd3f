#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "utils/SingletonMono.h"

namespace Quorvale::Utils {

// Brings work from worker threads to the main thread: any thread queues, the main thread drains the
// queue every frame.
class DoOnMainThread : public SingletonMono<DoOnMainThread> {
public:
    // First in, first out, shared by all threads; its mutex guards every access.
    struct TaskQueue {
        std::mutex lock;
        std::deque<std::function<void()>> items;
        std::atomic<int> count{0};  // read without the lock, to skip an empty queue cheaply
    };
    static TaskQueue tasks;

    // Appends a task and returns at once; callable from any thread. The task must not be empty.
    void QueueOnMainThread(std::function<void()> task);
    // Does nothing: calling it on the main thread makes the instance exist before workers need it.
    void Initial() {}
    // Runs queued tasks, those queued meanwhile included, until the queue is empty. A task that throws
    // ends this frame's drain; the rest stay queued.
    void HandleTasks();

    void Awake() override;
    void Update() override { HandleTasks(); }
};

}  // namespace Quorvale::Utils
