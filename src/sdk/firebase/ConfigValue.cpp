/*
 * Reads a configuration text as a number or a truth value, falling back to 0 or false instead of
 * failing.
 */
#include "sdk/firebase/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Firebase::RemoteConfig {

std::int64_t ConfigValue::LongValue() const {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" gives 0, and so does a number too large for 64 bits.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

double ConfigValue::DoubleValue() const {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan"; isfinite turns them into 0.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

}  // namespace Firebase::RemoteConfig
