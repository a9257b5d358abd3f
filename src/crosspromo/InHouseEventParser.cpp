/*
 * Decides whether an event text may be acted on and words the log line for one that is dropped.
 * Check tries the cheap tests first and then the vocabulary; Describe turns its verdict into a
 * message, using Printable for the excerpt.
 */
#include "crosspromo/InHouseEventParser.h"

#include <algorithm>

#include "crosspromo/InHouseEventCallback.h"

namespace Quorvale::CrossPromotion {

namespace {

constexpr std::size_t kExcerptLength = 64;

bool IsControl(char c) {
    // Where plain char is signed, bytes from 0x80 up would be negative and count as control
    // characters without this cast, spoiling UTF-8 text.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

InHouseEventParser::Fault InHouseEventParser::Check(std::string_view eventData) {
    if (eventData.empty()) return Fault::Empty;
    if (eventData.size() > kMaxLength) return Fault::TooLong;
    const auto& all = InHouseEventCallback::kAll;
    if (std::find(all.begin(), all.end(), eventData) != all.end()) return Fault::None;
    const auto& errors = InHouseEventCallback::kErrors;
    // The error may stand anywhere in the text, so a message before or after it is accepted.
    bool carriesError = std::any_of(errors.begin(), errors.end(), [&](std::string_view error) {
        return eventData.find(error) != eventData.npos;
    });
    return carriesError ? Fault::None : Fault::Unknown;
}

std::string InHouseEventParser::Describe(Fault fault, std::string_view eventData) {
    switch (fault) {
        case Fault::None:
            break;
        case Fault::Empty:
            return "[CrossPromotion: ] dropped an empty event text";
        case Fault::TooLong:
            return "[CrossPromotion: ] dropped an event text of " + std::to_string(eventData.size()) +
                   " bytes (at most " + std::to_string(kMaxLength) + ")";
        case Fault::Unknown:
            return "[CrossPromotion: ] dropped an unknown event text \"" +
                   Printable(eventData, kExcerptLength) + "\"";
    }
    return {};
}

std::string InHouseEventParser::Printable(std::string_view text, std::size_t maxLength) {
    // Measured before cutting: 70 characters with a limit of 64 give 64 plus the three dots, 67 in
    // all.
    bool cut = text.size() > maxLength;
    std::string shown(text.substr(0, maxLength));
    std::replace_if(shown.begin(), shown.end(), IsControl, '?');
    if (cut) shown += "...";
    return shown;
}

}  // namespace Quorvale::CrossPromotion
