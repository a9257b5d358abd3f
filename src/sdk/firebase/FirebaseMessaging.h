#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/firebase/FirebaseMessage.h"
#include "sdk/firebase/Task.h"

namespace Firebase::Messaging {

// Cloud Messaging. Locally, messages are JSON files dropped in a folder (see FirebaseSubstitute) and
// the registration token is made once per install and kept in the persistent data folder.
class FirebaseMessaging {
public:
    using MessageHandler = std::function<void(const void* sender, const MessageReceivedEventArgs&)>;
    using TokenHandler = std::function<void(const void* sender, const TokenReceivedEventArgs&)>;
    // Names an added handler for its removal; 0 names none.
    using HandlerId = std::uint64_t;

    static Task<> SubscribeAsync(const std::string& topic);
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static bool TokenRegistrationOnInitEnabled();

    static HandlerId AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(HandlerId id);
    static HandlerId AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(HandlerId id);
};

}  // namespace Firebase::Messaging
