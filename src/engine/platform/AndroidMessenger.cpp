#include "engine/platform/AndroidMessenger.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct Message {
    std::string receiverName;
    std::string methodName;
    std::string text;
};

struct Claim {
    Ref<Component> owner;
    std::string receiverName;
    std::string methodName;
    AndroidMessenger::Receiver receiver;
};

struct AndroidMessages : EngineSystem {
    std::vector<Message> pending;
    std::vector<Claim> claims;

    void BeginFrame() override {
        // Messages sent while these are delivered wait for the next frame.
        auto due = std::exchange(pending, {});
        for (const auto& message : due) Deliver(message);
    }

    void Deliver(const Message& message) {
        std::erase_if(claims, [](const Claim& c) { return !c.owner; });
        // A copy: a receiver may claim further addresses or destroy a claimant.
        auto current = claims;
        bool delivered = false;
        for (auto& claim : current) {
            if (!claim.owner || claim.receiverName != message.receiverName ||
                claim.methodName != message.methodName)
                continue;
            delivered = true;
            SafeCall([&] { claim.receiver(message.text); }, "An Android message receiver");
        }
        if (!delivered)
            Debug::LogWarning("AndroidMessenger: no receiver " + message.receiverName + "." +
                              message.methodName + "; message dropped");
    }
};

AndroidMessages& Messages() {
    return Runtime::Current().System<AndroidMessages>();
}

}  // namespace

void AndroidMessenger::SendMessage(std::string receiverName, std::string methodName, std::string message) {
    Messages().pending.push_back({std::move(receiverName), std::move(methodName), std::move(message)});
}

void AndroidMessenger::AddReceiver(Component& owner, std::string receiverName, std::string methodName,
                                   Receiver receiver) {
    if (!receiver) return;
    Messages().claims.push_back(
        {Ref<Component>(owner), std::move(receiverName), std::move(methodName), std::move(receiver)});
}

}  // namespace Engine
