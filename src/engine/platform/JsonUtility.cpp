#include "engine/platform/JsonUtility.h"

#include <cmath>

namespace Engine {

namespace {

// The parser quotes what it read last ("; last read: '...'"); the text may hold secrets, which must
// not reach a log through the message.
std::string WithoutQuotedText(std::string message) {
    constexpr std::string_view kQuoted = "; last read: '";
    if (auto start = message.find(kQuoted); start != std::string::npos) {
        auto end = message.find('\'', start + kQuoted.size());
        message.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
    return message;
}

}  // namespace

nlohmann::json JsonUtility::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonException("JSON parse error: " + WithoutQuotedText(e.what()));
    }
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
