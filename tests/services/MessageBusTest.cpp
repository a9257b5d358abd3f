/*
 * Checks the two ways a message reaches its handlers: queued messages are delivered when a frame
 * is stepped, within a time budget, while immediate ones are delivered inside the call. Handlers
 * record their calls in local containers, which the tests compare after each step or call. The
 * queue works only after the bus has had its first frame, so tests of queued delivery step once
 * before they expect anything.
 */
#include <string>
#include <vector>

#include "services/MessageBus.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Quorvale::Utils;

namespace {

class MessageBusTest : public Testing::EngineTest {
protected:
    MessageBus& bus() { return MessageBus::Instance(); }
};

TEST_F(MessageBusTest, QueuedDeliveryKeepsToTheFrameBudget) {
    // Each handler takes 10 ms of real time on the manual clock.
    std::vector<int> delivered;
    bus().Subscribe(MessageBusType::XPChanged, MessageHandler([&](const Message& m) {
                        runtime().manualClock()->Advance(0.010);
                        delivered.push_back(std::any_cast<int>(m.data));
                    }));
    runtime().Step();  // the bus's first frame: Initialize
    for (int i = 1; i <= 3; ++i) MessageBus::Annouce(Message(MessageBusType::XPChanged, i));
    runtime().Step();
    // After message 1 the frame has used 10 ms and delivery goes on; after message 2 it has used
    // 20 ms and delivery stops. Message 3 is kept for the next frame, not lost.
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
    runtime().Step();
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
}

TEST_F(MessageBusTest, MessagesQueuedBeforeTheFirstFrameAreDropped) {
    int calls = 0;
    bus().Subscribe(MessageBusType::SongBought, MessageHandler([&](const Message&) { ++calls; }));
    MessageBus::Annouce(Message(MessageBusType::SongBought));
    // The second frame shows that the message was dropped and is not merely late.
    StepFrames(2);
    EXPECT_EQ(calls, 0);
    MessageBus::Annouce(Message(MessageBusType::SongBought));
    MessageBus::Annouce(Message(MessageBusType::LanguageChanged));  // nobody listens: dropped
    runtime().Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(bus().normalMSGs.empty());
}

TEST_F(MessageBusTest, ImmediateDeliveryFollowsSubscriptionsMadeAndRemovedDuringIt) {
    std::vector<std::string> calls;
    MessageHandler late([&](const Message&) { calls.push_back("late"); });
    MessageHandler second([&](const Message&) { calls.push_back("second"); });
    MessageHandler first([&](const Message&) {
        calls.push_back("first");
        bus().Subscribe(MessageBusType::ProgressLoading, late);
    });
    bus().Subscribe(MessageBusType::ProgressLoading, first);
    bus().Subscribe(MessageBusType::ProgressLoading, second);
    bus().Subscribe(MessageBusType::ProgressLoading, second);  // twice: called twice
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::ProgressLoading));
    // A handler subscribed during delivery joins the end of the list and is still reached in the
    // same round.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "late"}));

    calls.clear();
    bus().Unsubscribe(MessageBusType::ProgressLoading, first);
    bus().Unsubscribe(MessageBusType::ProgressLoading, second);  // the first occurrence only
    bus().SendMessage(Message(MessageBusType::ProgressLoading), true);
    // The list was first, second, second, late. Removing first and one second leaves these two,
    // and late is not added again because first no longer runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

}  // namespace
