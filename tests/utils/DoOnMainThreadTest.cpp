/*
 * Queues closures from the test's own thread and from workers, then steps the runtime and checks
 * which of them ran, in what order and in which frame. The queue is one shared singleton, and
 * SetUp calls its Initial before a test adds work. Queued work waits until a Step runs it on the
 * thread that steps the runtime.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/EngineTest.h"
#include "utils/DoOnMainThread.h"

using namespace Engine;
using Quorvale::Utils::DoOnMainThread;
using Quorvale::Utils::SingletonMono;

namespace {

class DoOnMainThreadTest : public Testing::EngineTest {
protected:
    void SetUp() override { SingletonMono<DoOnMainThread>::Instance().Initial(); }
    DoOnMainThread& queue() { return SingletonMono<DoOnMainThread>::Instance(); }
};

TEST_F(DoOnMainThreadTest, TasksQueuedByTasksRunInTheSameFrameAfterTheOthers) {
    std::vector<int> order;
    // The inner task is queued while the first one runs and so lands behind the second, which
    // gives 1, 2, 3 within a single Step.
    queue().QueueOnMainThread([&] {
        order.push_back(1);
        queue().QueueOnMainThread([&] { order.push_back(3); });
    });
    queue().QueueOnMainThread([&] { order.push_back(2); });
    runtime().Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DoOnMainThread::tasks.count, 0);
}

TEST_F(DoOnMainThreadTest, AThrowingTaskEndsTheFrameAndTheRestRunNextFrame) {
    std::vector<int> order;
    queue().QueueOnMainThread([&] { order.push_back(1); });
    queue().QueueOnMainThread([] { throw std::runtime_error("task failed"); });
    queue().QueueOnMainThread([&] { order.push_back(2); });
    runtime().Step();
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(log().Count("task failed", LogType::Exception), 1);
    // The task that threw is gone from the queue; were it tried again, it would end this frame too
    // and 2 would not run.
    runtime().Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(DoOnMainThreadTest, KeptAcrossSceneLoads) {
    runtime().RegisterScene(1, "Next", [] {});
    DoOnMainThread* before = &queue();
    runtime().LoadSceneNow(1);
    EXPECT_TRUE(SingletonMono<DoOnMainThread>::IsInstanceValid());
    EXPECT_EQ(&queue(), before);
}

TEST_F(DoOnMainThreadTest, EightWorkersUnderLoadLoseNothingAndKeepTheirOrder) {
    constexpr int kThreads = 8;
    constexpr int kTasks = 10000;
    std::vector<std::vector<int>> seen(kThreads);  // written on the main thread only
    DoOnMainThread& target = queue();
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            // t and i are captured by value because the task runs later, when the loop has moved
            // on.
            for (int i = 0; i < kTasks; ++i)
                target.QueueOnMainThread([&seen, t, i] { seen[t].push_back(i); });
        });
    // Drain every frame while the workers queue.
    auto total = [&] {
        std::size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    int frames = 0;
    // The cap on frames turns a lost task into a failed size check below instead of an endless
    // loop.
    while (total() < static_cast<std::size_t>(kThreads * kTasks) && frames < 1000000) {
        runtime().Step();
        ++frames;
    }
    for (auto& w : workers) w.join();
    // After the join nothing more can be queued, so this step picks up what was still waiting if
    // the cap ended the loop.
    runtime().Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks)) << "thread " << t;
        // Order is promised per worker only; how the workers interleave is left open.
        for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][static_cast<std::size_t>(i)], i) << "thread " << t;
    }
}

}  // namespace
