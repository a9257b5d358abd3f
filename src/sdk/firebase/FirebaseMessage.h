#pragma once
#include <map>
#include <optional>
#include <string>

namespace Firebase::Messaging {

struct FirebaseNotification {
    std::string Title;
    std::string Body;
};

// A push message as the app receives it.
struct FirebaseMessage {
    std::string From;
    std::optional<FirebaseNotification> Notification;
    std::string Link;
    std::map<std::string, std::string> Data;
};

struct MessageReceivedEventArgs {
    FirebaseMessage Message;
};

struct TokenReceivedEventArgs {
    std::string Token;
};

}  // namespace Firebase::Messaging
