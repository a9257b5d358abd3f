#pragma once
#include <cstdint>
#include <string>

namespace Firebase::RemoteConfig {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One remote-configuration value: kept as text, read in the type the caller asks for.
struct ConfigValue {
    std::string text;
    ValueSource Source = ValueSource::StaticValue;

    const std::string& StringValue() const { return text; }
    // 0 when the text is not a whole number.
    std::int64_t LongValue() const;
    // 0 when the text is not a number.
    double DoubleValue() const;
    // True for "1", "true", "t", "yes", "y", "on" in any case.
    bool BooleanValue() const;
};

}  // namespace Firebase::RemoteConfig
