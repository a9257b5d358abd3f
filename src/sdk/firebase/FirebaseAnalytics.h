#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Firebase::Analytics {

// One event parameter: an integer, a floating-point number or a text.
struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    Parameter(std::string parameterName, std::int64_t number)
        : name(std::move(parameterName)), value(number) {}
    Parameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}
    Parameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
};

// Events and user properties. Locally they go to the event log while collection is enabled.
class FirebaseAnalytics {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
};

}  // namespace Firebase::Analytics
