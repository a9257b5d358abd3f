/*
 * Delivers messages to the handlers subscribed to their type, either inside the sender's call or
 * later from the frame loop. Queued messages wait in arrival order until Update drains them
 * through the same DispatchMessage that immediate ones use, so an immediate message overtakes
 * those still waiting.
 */
#include "services/MessageBus.h"

#include <algorithm>
#include "engine/core/Time.h"

namespace Quorvale::Utils {

namespace {
constexpr std::size_t kHandlersPerType = 20;
}

void MessageBus::Initialize() {
    normalMSGs.clear();
    isInit = true;
}

void MessageBus::Subscribe(MessageBusType type, const MessageHandler& handler) {
    auto& handlers = listeners[type];
    if (handlers.capacity() == 0) handlers.reserve(kHandlersPerType);
    handlers.push_back(handler);
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
    auto found = listeners.find(type);
    if (found == listeners.end()) return;
    auto& handlers = found->second;
    // Only the first match is erased, so a handler subscribed twice needs two calls.
    if (auto at = std::find(handlers.begin(), handlers.end(), handler); at != handlers.end())
        handlers.erase(at);
}

void MessageBus::SendMessage(const Message& message, bool immidiately) {
    if (immidiately)
        DispatchMessage(message);
    else
        normalMSGs.push_back(message);
}

void MessageBus::DispatchMessage(const Message& message) {
    auto found = listeners.find(message.messageType);
    if (found == listeners.end()) return;
    // The length is read again before each call: handlers may subscribe or unsubscribe meanwhile.
    for (std::size_t i = 0; i < found->second.size(); ++i) {
        // The copy keeps the callable alive if the handler unsubscribes itself or a new
        // subscription reallocates the vector.
        MessageHandler handler = found->second[i];
        if (handler) handler(message);
    }
}

void MessageBus::AnnouceHighPriorityMessage(const Message& message) {
    Instance().DispatchMessage(message);
}

void MessageBus::Annouce(const Message& message) {
    Instance().SendMessage(message, false);
}

void MessageBus::Update() {
    if (!isInit || normalMSGs.empty()) return;
    lastBreakTime = Engine::Time::realtimeSinceStartup();
    while (!normalMSGs.empty()) {
        // Time is checked between messages only, so one slow handler can overrun the budget; the
        // rest wait for a later frame.
        if (Engine::Time::realtimeSinceStartup() - lastBreakTime >= MAX_FRAME_TIME) break;
        Message message = std::move(normalMSGs.front());
        normalMSGs.pop_front();
        DispatchMessage(message);
    }
}

}  // namespace Quorvale::Utils
