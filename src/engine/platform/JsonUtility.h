#pragma once
// Records filled from JSON by field name, and written back.
//
// A record declares its fields once, beside its definition (in the record's namespace):
//
//     struct Settings { std::string name; bool enabled = true; std::vector<int> levels; };
//     MOLEHOP_JSON_RECORD(Settings, name, enabled, levels)
//
// Reading keeps the defaults of absent fields and ignores unknown ones; a field of the wrong type, or
// text that is not JSON, throws JsonException naming the field. Field types: bool, integers, floating
// point numbers, std::string, enums (as their number), std::vector of these, and other records.
#include <charconv>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text whose arrays and objects nest deeper than JsonUtility::kMaxDepth.
class JsonDepthException : public JsonException {
public:
    using JsonException::JsonException;
};

// One named field of a record: the key in the JSON text and the member it fills.
template <class Record, class Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
};
template <class Record, class Member>
JsonField(std::string_view, Member Record::*) -> JsonField<Record, Member>;

template <class T>
concept JsonRecord = requires(const T* record) {
    JsonFieldsOf(record);
};

template <class T>
struct IsJsonVector : std::false_type {};
template <class T, class A>
struct IsJsonVector<std::vector<T, A>> : std::true_type {};

class JsonUtility {
public:
    template <JsonRecord T>
    static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }
    // Fills the fields of `record` that the text holds; the others keep their values.
    template <JsonRecord T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        nlohmann::json parsed = Parse(text);
        try {
            Read(parsed, record, "");
        } catch (const nlohmann::json::exception& e) {
            Rethrow(e);
        }
    }
    template <JsonRecord T>
    static std::string ToJson(const T& record, bool prettyPrint = false) {
        try {
            return Write(record).dump(prettyPrint ? 4 : -1);
        } catch (const nlohmann::json::exception& e) {
            Rethrow(e);  // a string that is not UTF-8
        }
    }

    // The same on parsed values; `path` names the value in error messages ("" for the top).
    template <class T>
    static void Read(const nlohmann::json& value, T& out, const std::string& path);
    template <class T>
    static nlohmann::json Write(const T& value);

    // The deepest nesting of arrays and objects read from text. Every walk of a parsed value (copy,
    // dump, comparison) recurses once per level, so text from outside that nests a hundred thousand
    // arrays would run out of stack; no file or message of the game nests more than a few levels.
    static constexpr int kMaxDepth = 100;

    // Every error of the JSON library becomes a JsonException, whose message never quotes the text;
    // text nesting deeper than kMaxDepth is a JsonDepthException. Every reader of JSON that comes from
    // outside parses through here (nlohmann::ordered_json too, for readers that keep the key order).
    template <class Json = nlohmann::json>
    static Json Parse(std::string_view text);

private:
    [[noreturn]] static void Rethrow(const nlohmann::json::exception& e);
    [[noreturn]] static void WrongType(const std::string& path, std::string_view expected,
                                       const nlohmann::json& found);
    static bool IsWholeNumber(const nlohmann::json& value);
    static nlohmann::json ShortestFloat(float value);
};

template <class Json>
Json JsonUtility::Parse(std::string_view text) {
    auto bounded = [](int depth, typename Json::parse_event_t event, Json&) {
        // `depth` counts the containers around the one that starts.
        if (depth >= kMaxDepth &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
            throw JsonDepthException("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(text, bounded);
    } catch (const nlohmann::json::exception& e) {
        Rethrow(e);
    }
}

template <class T>
void JsonUtility::Read(const nlohmann::json& value, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) WrongType(path, "a boolean", value);
        out = value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        Read(value, number, path);
        out = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        if (!IsWholeNumber(value)) WrongType(path, "an integer", value);
        bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
            : value.is_number_integer()
                ? value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                      (value.get<std::int64_t>() < 0 ||
                       static_cast<std::uint64_t>(value.get<std::int64_t>()) <=
                           static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                : value.get<double>() >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      value.get<double>() <= static_cast<double>(std::numeric_limits<T>::max());
        if (!fits) WrongType(path, "an integer in range", value);
        out = value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) WrongType(path, "a number", value);
        out = value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) WrongType(path, "a string", value);
        out = value.get<std::string>();
    } else if constexpr (IsJsonVector<T>::value) {
        if (!value.is_array()) WrongType(path, "an array", value);
        T items(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            Read(value[i], items[i], path + "[" + std::to_string(i) + "]");
        out = std::move(items);
    } else if constexpr (JsonRecord<T>) {
        if (!value.is_object()) WrongType(path, "an object", value);
        std::apply(
            [&](const auto&... field) {
                auto readOne = [&](const auto& f) {
                    auto found = value.find(f.name);
                    if (found == value.end()) return;
                    Read(*found, out.*(f.member),
                         path.empty() ? std::string(f.name) : path + "." + std::string(f.name));
                };
                (readOne(field), ...);
            },
            JsonFieldsOf(static_cast<const T*>(nullptr)));
    } else {
        static_assert(!sizeof(T), "no JSON reading for this field type");
    }
}

template <class T>
nlohmann::json JsonUtility::Write(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return ShortestFloat(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsJsonVector<T>::value) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& item : value) items.push_back(Write(item));
        return items;
    } else if constexpr (JsonRecord<T>) {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... field) {
                ((object[std::string(field.name)] = Write(value.*(field.member))), ...);
            },
            JsonFieldsOf(static_cast<const T*>(nullptr)));
        return object;
    } else {
        static_assert(!sizeof(T), "no JSON writing for this field type");
    }
}

}  // namespace Engine

// MOLEHOP_JSON_RECORD(Type, field, ...): declares the JSON fields of Type, in writing order.
#define MOLEHOP_JSON_RECORD(Type, ...)                                                    \
    [[maybe_unused]] inline auto JsonFieldsOf(const Type*) {                              \
        using JsonRecordType_ = Type;                                                     \
        return std::make_tuple(MOLEHOP_JSON_FOR_EACH_(MOLEHOP_JSON_FIELD_, __VA_ARGS__)); \
    }
#define MOLEHOP_JSON_FIELD_(name)     \
    ::Engine::JsonField {             \
#name, &JsonRecordType_::name \
    }

// Applies a macro to each argument, comma-separated (up to 256 arguments).
#define MOLEHOP_JSON_PARENS_ ()
#define MOLEHOP_JSON_EXPAND_(...) \
    MOLEHOP_JSON_EXPAND3_(MOLEHOP_JSON_EXPAND3_(MOLEHOP_JSON_EXPAND3_(MOLEHOP_JSON_EXPAND3_(__VA_ARGS__))))
#define MOLEHOP_JSON_EXPAND3_(...) \
    MOLEHOP_JSON_EXPAND2_(MOLEHOP_JSON_EXPAND2_(MOLEHOP_JSON_EXPAND2_(MOLEHOP_JSON_EXPAND2_(__VA_ARGS__))))
#define MOLEHOP_JSON_EXPAND2_(...) \
    MOLEHOP_JSON_EXPAND1_(MOLEHOP_JSON_EXPAND1_(MOLEHOP_JSON_EXPAND1_(MOLEHOP_JSON_EXPAND1_(__VA_ARGS__))))
#define MOLEHOP_JSON_EXPAND1_(...) __VA_ARGS__
#define MOLEHOP_JSON_FOR_EACH_(macro, ...) \
    __VA_OPT__(MOLEHOP_JSON_EXPAND_(MOLEHOP_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define MOLEHOP_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(, MOLEHOP_JSON_FOR_EACH_AGAIN_ MOLEHOP_JSON_PARENS_(macro, __VA_ARGS__))
#define MOLEHOP_JSON_FOR_EACH_AGAIN_() MOLEHOP_JSON_FOR_EACH_STEP_
