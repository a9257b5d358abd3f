/*
 * Sends text messages to receivers found by an object name and a method name, and checks when and
 * in what order they arrive. A message is queued by the sender and delivered in a later step to
 * every receiver registered for that address whose component still lives. The tests therefore
 * send, step the runtime and then read a shared journal.
 */
#include "engine/platform/AndroidMessenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Adds no behaviour; it is the component that owns a receiver and whose destruction ends the
// registration.
class Listener : public MonoBehaviour {};

class AndroidMessengerTest : public Testing::EngineTest {
protected:
    // One list for all receivers, so it shows the order between them as well as the texts.
    std::vector<std::string> journal;

    Listener& MakeListener(const std::string& name) {
        auto& listener = GameObject::Create(name).AddComponent<Listener>();
        // The name is captured by copy because the callback runs long after this function has
        // returned.
        AndroidMessenger::AddReceiver(listener, "Promo", "LogEvent", [this, name](const std::string& text) {
            journal.push_back(name + ":" + text);
        });
        return listener;
    }
};

TEST_F(AndroidMessengerTest, MessagesArriveNextFrameInOrderAtEveryLiveClaimantOfTheirAddress) {
    MakeListener("a");
    Listener& b = MakeListener("b");
    AndroidMessenger::AddReceiver(b, "Promo", "Other",
                                  [this](const std::string& t) { journal.push_back("other:" + t); });

    AndroidMessenger::SendMessage("Promo", "LogEvent", "one");
    AndroidMessenger::SendMessage("Promo", "Other", "two");
    EXPECT_TRUE(journal.empty());  // never inside the sender's call
    runtime().Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:one", "b:one", "other:two"}));

    journal.clear();
    Destroy(b.gameObject());
    // Finishes the destruction before the next message is sent, so only a is left to claim it.
    runtime().Step();
    AndroidMessenger::SendMessage("Promo", "LogEvent", "three");
    runtime().Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:three"}));
}

TEST_F(AndroidMessengerTest, UnclaimedMessagesAreDroppedWithAWarningAndAThrowingReceiverStopsNothing) {
    Listener& thrower = GameObject::Create("thrower").AddComponent<Listener>();
    AndroidMessenger::AddReceiver(thrower, "Promo", "LogEvent", [](const std::string&) -> void {
        throw std::runtime_error("receiver failed");
    });
    // Registered after the thrower, so its delivery shows that the exception did not end the
    // round.
    MakeListener("after");
    // Queued first, to show that a dropped message does not hold up the one behind it.
    AndroidMessenger::SendMessage("Nobody", "LogEvent", "lost");
    AndroidMessenger::SendMessage("Promo", "LogEvent", "kept");
    runtime().Step();
    EXPECT_EQ(log().Count("no receiver Nobody.LogEvent; message dropped", LogType::Warning), 1);
    EXPECT_TRUE(log().Contains("receiver failed"));
    EXPECT_EQ(journal, (std::vector<std::string>{"after:kept"}));
}

TEST_F(AndroidMessengerTest, AMessageSentDuringDeliveryWaitsForTheNextFrame) {
    auto& relay = GameObject::Create("relay").AddComponent<Listener>();
    AndroidMessenger::AddReceiver(relay, "Relay", "Pass", [](const std::string& text) {
        AndroidMessenger::SendMessage("Promo", "LogEvent", text + "!");
    });
    MakeListener("end");
    AndroidMessenger::SendMessage("Relay", "Pass", "hop");
    // Delivers "hop" to the relay, whose own message is queued during this step and reaches the
    // journal only with the next one.
    runtime().Step();
    EXPECT_TRUE(journal.empty());
    runtime().Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"end:hop!"}));
}

}  // namespace
