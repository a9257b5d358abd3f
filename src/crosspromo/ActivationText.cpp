/*
 * Builds the activation text, and makes a loggable copy by rebuilding it field by field.
 */
#include "crosspromo/ActivationText.h"

namespace Quorvale::CrossPromotion {

// The values "a" and "b" give "a;b;;;", and an empty list gives ";;".
std::string ActivationText::Join(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& value : values) text += value + ";";
    return text + ";;";
}

std::string ActivationText::Redact(std::string_view text, std::string_view secretKey) {
    std::string redacted;
    std::size_t field = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(';', start);
        if (end == text.npos) end = text.size();
        // Only the field's content is skipped; its separator stays, so later fields keep their
        // positions.
        if (field != kSecretKeyField) redacted += text.substr(start, end - start);
        if (end == text.size()) break;
        redacted += ';';
        start = end + 1;
        ++field;
    }
    // An empty key would match without erasing anything, and the loop would never end.
    if (!secretKey.empty())
        for (auto at = redacted.find(secretKey); at != redacted.npos; at = redacted.find(secretKey, at))
            redacted.erase(at, secretKey.size());
    return redacted;
}

}  // namespace Quorvale::CrossPromotion
