#pragma once
#include <functional>
#include <string>

namespace Engine {

class Component;

// Messages from Android library code to the game, the way Android plug-ins report their events: a text
// addressed to a receiver name and a method name. A component claims an address while it lives; the
// message reaches every live claimant on the main thread at the start of the next frame. A message that
// nobody claims is dropped with a warning in the engine log.
class AndroidMessenger {
public:
    using Receiver = std::function<void(const std::string& message)>;

    // The plug-in's side. Main thread only.
    static void SendMessage(std::string receiverName, std::string methodName, std::string message);
    // The game's side: `owner` answers messages to (receiverName, methodName) until it is destroyed.
    static void AddReceiver(Component& owner, std::string receiverName, std::string methodName,
                            Receiver receiver);
};

}  // namespace Engine
