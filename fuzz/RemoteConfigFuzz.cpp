/*
 * Reads the input as a configuration, checks the size and key limits, tries each value's
 * conversions, and rereads the values written as JSON strings. A refusal must carry a message.
 */
#include "RemoteConfigFuzz.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/firebase/ConfigValue.h"
#include "sdk/firebase/RemoteConfigReader.h"

using namespace Firebase::RemoteConfig;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

int FuzzRemoteConfig(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto values = RemoteConfigReader::Read(text);
        // Reached only when the reader accepted the text, so an oversized one must have thrown
        // before this.
        Require(size <= RemoteConfigReader::kMaxBytes);
        nlohmann::json asText = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            Require(!key.empty() && key.size() <= RemoteConfigReader::kMaxKeyLength);
            ConfigValue config{value, ValueSource::RemoteValue};
            // The results are dropped: what counts is that a value of any text converts or throws
            // RemoteConfigFormatError, as other exceptions leave the function.
            config.LongValue();
            config.DoubleValue();
            config.BooleanValue();
            asText[key] = value;
        }
        // The values as strings read back unchanged.
        Require(RemoteConfigReader::Read(asText.dump()) == values);
    } catch (const RemoteConfigFormatError& error) {
        Require(std::string_view(error.what()).size() > 0);
    }
    return 0;
}
