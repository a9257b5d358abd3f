#pragma once
#include <functional>
#include <string>

namespace Engine {

class MonoBehaviour;

// Messages from Android library code to the game, the way Android plug-ins report their events: a text
// addressed to a receiver name and a method name. A behaviour claims an address while it lives; a message
// reaches every claimant live when it was sent, on the main thread in the next frame, with the delayed
// calls. A message that nobody claims is dropped with a warning in the engine log.
class AndroidMessenger {
public:
    using Receiver = std::function<void(const std::string& message)>;

    // The plug-in's side. Main thread only.
    static void SendMessage(const std::string& receiverName, const std::string& methodName,
                            std::string message);
    // The game's side: `owner` answers messages to (receiverName, methodName) until it is destroyed.
    static void AddReceiver(MonoBehaviour& owner, std::string receiverName, std::string methodName,
                            Receiver receiver);
};

}  // namespace Engine
