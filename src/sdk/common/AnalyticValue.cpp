/*
 * Converts a stored parameter to text or JSON by visiting the variant, with the branch for each
 * type chosen at compile time. Both conversions pass a float through NumberText, so they show the
 * same digits.
 */
#include "sdk/common/AnalyticValue.h"

#include <charconv>
#include <string>

namespace Sdk {

namespace {

template <class F>
std::string ShortestText(F value) {
    // The shortest form of any double fits well within 64 characters. to_chars writes no
    // terminator, so the end comes from result.ptr.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string NumberText(double value) {
    return ShortestText(value);
}

std::string NumberText(float value) {
    return ShortestText(value);
}

std::string AnalyticValue::ToString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_floating_point_v<T>)
                return NumberText(v);
            else
                return std::to_string(v);
        },
        storage_);
}

nlohmann::json AnalyticValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                return std::stod(NumberText(v));  // 0.1f as 0.1
            else
                return v;
        },
        storage_);
}

}  // namespace Sdk
