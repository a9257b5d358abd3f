#include "engine/platform/JsonUtility.h"

#include <cmath>

namespace Engine {

namespace {

// The library's own messages quote what it read ("last read: '...'", "number overflow parsing '...'"),
// and the text may hold a secret: only the kind of error and where it is are kept.
std::string Describe(const nlohmann::json::exception& e) {
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return "JSON parse error at byte " + std::to_string(parse->byte) + " (error " + std::to_string(e.id) +
               ")";
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e))
        return "JSON parse error: a number out of range (error " + std::to_string(e.id) + ")";
    return "JSON error " + std::to_string(e.id);
}

}  // namespace

void JsonUtility::Rethrow(const nlohmann::json::exception& e) {
    throw JsonException(Describe(e));
}

void JsonUtility::WrongType(const std::string& path, std::string_view expected, const nlohmann::json& found) {
    std::string where = path.empty() ? "JSON text" : "JSON field \"" + path + "\"";
    // The value itself is not quoted: it may be a secret.
    throw JsonException(where + ": expected " + std::string(expected) + ", found " + found.type_name());
}

bool JsonUtility::IsWholeNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    double number = value.get<double>();
    return std::isfinite(number) && std::trunc(number) == number;
}

nlohmann::json JsonUtility::ShortestFloat(float value) {
    // The shortest text that reads back as this float ("0.1", not 0.10000000149011612).
    if (!std::isfinite(value)) return value;
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

}  // namespace Engine
