/*
 * Delivers a text to the behaviours that claimed its receiver and method name, by queuing a
 * zero-delay Invoke on each matching claimant instead of calling it directly. Claims sit in one
 * static list, which is pruned of destroyed owners each time it is fetched. Both names must match
 * exactly, and a claim added after a message was sent does not get that message.
 */
#include "engine/platform/AndroidMessenger.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct Claim {
    Ref<MonoBehaviour> owner;
    std::string receiverName;
    std::string methodName;
    // Shared with the queued calls, so the function outlives the claim if the list is pruned or
    // cleared before they run.
    std::shared_ptr<AndroidMessenger::Receiver> receiver;
};

// The claims of the current runtime; its teardown clears them.
std::vector<Claim>& Claims() {
    static std::vector<Claim> claims;
    // A static initializer runs once, so repeated calls do not register the reset again.
    static const bool registered = [] {
        Runtime::RegisterStaticReset([] { claims.clear(); });
        return true;
    }();
    (void)registered;
    // Pruning before the list is handed out is what lets SendMessage dereference `owner` without a
    // check.
    std::erase_if(claims, [](const Claim& c) { return !c.owner; });
    return claims;
}

}  // namespace

void AndroidMessenger::SendMessage(const std::string& receiverName, const std::string& methodName,
                                   std::string message) {
    bool claimed = false;
    for (auto& claim : Claims()) {
        if (claim.receiverName != receiverName || claim.methodName != methodName) continue;
        claimed = true;
        // A delayed call of the claimant: it never reaches a receiver destroyed meanwhile.
        claim.owner->Invoke(
            [receiver = claim.receiver, message] {
                SafeCall([&] { (*receiver)(message); }, "An Android message receiver");
            },
            0.0f);
    }
    if (!claimed)
        Debug::LogWarning("AndroidMessenger: no receiver " + receiverName + "." + methodName +
                          "; message dropped");
}

void AndroidMessenger::AddReceiver(MonoBehaviour& owner, std::string receiverName, std::string methodName,
                                   Receiver receiver) {
    // An empty std::function would throw when called, so it is not stored and the address stays
    // unclaimed.
    if (!receiver) return;
    Claims().push_back({Ref<MonoBehaviour>(owner), std::move(receiverName), std::move(methodName),
                        std::make_shared<Receiver>(std::move(receiver))});
}

}  // namespace Engine
