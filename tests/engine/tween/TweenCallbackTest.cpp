#include "engine/tween/TweenCallback.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using Engine::TweenCallback;

namespace {

// Counts the copies of a capture alive, so that a callback's end and moves can be seen.
struct Alive {
    explicit Alive(int* count) : count(count) { ++*count; }
    Alive(const Alive& other) : count(other.count) { ++*count; }
    ~Alive() { --*count; }
    int* count;
};

TEST(TweenCallbackTest, SmallAndLargeCallablesRunMoveAndEndOnce) {
    int alive = 0;
    int calls = 0;
    {
        Alive small(&alive);
        std::array<long, 16> big{};  // beyond the inline storage: kept on the heap
        TweenCallback inlineOne = [&calls, small] { ++calls; };
        TweenCallback heapOne = [&calls, small, big] { calls += 1 + static_cast<int>(big[0]); };
        EXPECT_EQ(alive, 3);
        inlineOne();
        heapOne();
        TweenCallback moved = std::move(inlineOne);
        EXPECT_FALSE(inlineOne);
        moved();
        heapOne = std::move(moved);  // the heap callable ends, the inline one takes its place
        EXPECT_EQ(alive, 2);
        heapOne();
        EXPECT_EQ(calls, 4);
        heapOne = nullptr;
        EXPECT_FALSE(heapOne);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(TweenCallbackTest, EmptyFunctionsAndNullPointersMakeAnEmptyCallback) {
    void (*none)() = nullptr;
    EXPECT_FALSE(TweenCallback(none));
    EXPECT_FALSE(TweenCallback(std::function<void()>()));
    EXPECT_FALSE(TweenCallback(nullptr));
    int calls = 0;
    TweenCallback wrapped = std::function<void()>([&] { ++calls; });
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
