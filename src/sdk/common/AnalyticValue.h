#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk {

// One parameter value of an analytics event, kept in its own type until a service converts it.
// An enumeration value is kept as its member name: the enum needs a `ToString(E)` found by argument-
// dependent lookup (beside the enum), returning something a std::string can be made from.
class AnalyticValue {
public:
    using Storage = std::variant<std::string, std::int32_t, std::int64_t, float, double, bool>;

    AnalyticValue(std::string text) : storage_(std::move(text)) {}
    AnalyticValue(const char* text) : storage_(std::string(text)) {}
    AnalyticValue(std::string_view text) : storage_(std::string(text)) {}
    AnalyticValue(std::int32_t number) : storage_(number) {}
    AnalyticValue(std::int64_t number) : storage_(number) {}
    AnalyticValue(float number) : storage_(number) {}
    AnalyticValue(double number) : storage_(number) {}
    AnalyticValue(bool flag) : storage_(flag) {}
    template <class E>
    requires std::is_enum_v<E> AnalyticValue(E member) : storage_(std::string(ToString(member))) {}

    const Storage& storage() const { return storage_; }
    // The value's text: integers in decimal, floats in their shortest exact form ("2", "0.5"),
    // booleans "True" / "False".
    std::string ToString() const;
    nlohmann::json ToJson() const;

    friend bool operator==(const AnalyticValue&, const AnalyticValue&) = default;

private:
    Storage storage_;
};

// The shortest decimal text that reads back as `value`, with no exponent for everyday magnitudes.
std::string NumberText(double value);
std::string NumberText(float value);

}  // namespace Sdk

namespace Sdk {

// The parameters of one event, in the order they were added; names are unique within an event.
using AnalyticEventData = std::vector<std::pair<std::string, AnalyticValue>>;

}  // namespace Sdk
