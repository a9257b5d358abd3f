/*
 * A static front for messaging that keeps no state of its own: topics, handlers and the token
 * setting all belong to the current FirebaseSubstitute. Changes to the setting and to the handlers
 * are noted in its journal before they are made.
 */
#include "sdk/firebase/FirebaseMessaging.h"

#include "sdk/firebase/FirebaseSubstitute.h"

namespace Firebase::Messaging {

Task<> FirebaseMessaging::SubscribeAsync(const std::string& topic) {
    return FirebaseSubstitute::Current().Subscribe(topic);
}

void FirebaseMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    auto& sdk = FirebaseSubstitute::Current();
    sdk.journal.Record(std::string("Messaging.TokenRegistrationOnInitEnabled ") +
                       (enabled ? "true" : "false"));
    sdk.tokenRegistrationOnInit = enabled;
}

// Unlike the setter, reading the setting leaves no journal entry.
bool FirebaseMessaging::TokenRegistrationOnInitEnabled() {
    return FirebaseSubstitute::Current().tokenRegistrationOnInit;
}

// Keep the returned id: it is the only thing RemoveMessageReceived takes to find the handler.
FirebaseMessaging::HandlerId FirebaseMessaging::AddMessageReceived(MessageHandler handler) {
    FirebaseSubstitute::Current().journal.Record("Messaging.MessageReceived +=");
    return FirebaseSubstitute::Current().AddMessageHandler(std::move(handler));
}

void FirebaseMessaging::RemoveMessageReceived(HandlerId id) {
    FirebaseSubstitute::Current().journal.Record("Messaging.MessageReceived -=");
    FirebaseSubstitute::Current().RemoveHandler(id);
}

FirebaseMessaging::HandlerId FirebaseMessaging::AddTokenReceived(TokenHandler handler) {
    FirebaseSubstitute::Current().journal.Record("Messaging.TokenReceived +=");
    return FirebaseSubstitute::Current().AddTokenHandler(std::move(handler));
}

// Message and token handlers are removed by the same RemoveHandler call; only the journal text
// differs.
void FirebaseMessaging::RemoveTokenReceived(HandlerId id) {
    FirebaseSubstitute::Current().journal.Record("Messaging.TokenReceived -=");
    FirebaseSubstitute::Current().RemoveHandler(id);
}

}  // namespace Firebase::Messaging
