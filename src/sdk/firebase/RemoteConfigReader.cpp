/*
 * Turns the text of one JSON object into a flat map of strings. The size is checked before parsing
 * and the shape after it, and the map is returned only once every entry has passed. Refusals,
 * those of the JSON parser included, leave as RemoteConfigFormatError, so a caller has one type to
 * catch.
 */
#include "sdk/firebase/RemoteConfigReader.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonUtility.h"
#include "sdk/common/AnalyticValue.h"

namespace Firebase::RemoteConfig {

std::map<std::string, std::string> RemoteConfigReader::Read(std::string_view text) {
    if (text.size() > kMaxBytes)
        throw RemoteConfigFormatError("larger than " + std::to_string(kMaxBytes) + " bytes");
    nlohmann::json document;
    try {
        document = Engine::JsonUtility::Parse(text);
    } catch (const Engine::JsonDepthException& e) {
        throw RemoteConfigFormatError(e.what());
    } catch (const Engine::JsonException&) {
        throw RemoteConfigFormatError("not JSON");
    }
    if (!document.is_object()) throw RemoteConfigFormatError("not a JSON object of keys and values");

    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        if (key.empty() || key.size() > kMaxKeyLength)
            throw RemoteConfigFormatError("a key is empty or longer than " + std::to_string(kMaxKeyLength));
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number_integer()) {
            // Covers signed and unsigned integers and writes their digits directly; going through
            // double would round some above 2^53, such as 9007199254740993.
            values[key] = value.dump();
        } else if (value.is_number_float()) {
            values[key] = Sdk::NumberText(value.get<double>());
        } else {
            // A null, an array or a nested object ends here.
            throw RemoteConfigFormatError("key \"" + key + "\" holds " + std::string(value.type_name()) +
                                          "; expected a string, a number or a boolean");
        }
    }
    return values;
}

}  // namespace Firebase::RemoteConfig
