#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Quorvale::CrossPromotion {

// Screens the event texts the plug-in sends before their rules run: a text the vocabulary does not know
// is logged and dropped rather than acted on.
class InHouseEventParser {
public:
    enum class Fault { None, Empty, TooLong, Unknown };

    // No text of the vocabulary, message included, comes near this.
    static constexpr std::size_t kMaxLength = 1024;

    // None for a text of the vocabulary, or one that carries an error text with its message.
    static Fault Check(std::string_view eventData);
    // The log line of a dropped text; it never holds more than a short, printable excerpt of it.
    static std::string Describe(Fault fault, std::string_view eventData);
    // `text` on one line, control characters shown as '?', cut to `maxLength` with "..." after it.
    static std::string Printable(std::string_view text, std::size_t maxLength = kMaxLength);
};

}  // namespace Quorvale::CrossPromotion
