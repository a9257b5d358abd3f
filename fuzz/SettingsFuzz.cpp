/*
 * Parses the input as a settings record, writes it and parses it again; input without a record
 * passes, and a refusal must carry a message.
 */
#include "SettingsFuzz.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "services/settings/InitialSettingData.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

int FuzzSettings(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto record = InitialSettingData::Parse(text);
        if (!record) return 0;
        // What was read writes back and reads again as the same record.
        std::string written = Engine::JsonUtility::ToJson(*record);
        auto again = InitialSettingData::Parse(written);
        // The two records are compared through their JSON text, so only what ToJson writes is
        // covered.
        Require(again && Engine::JsonUtility::ToJson(*again) == written);
    } catch (const Engine::JsonException& error) {
        Require(std::string_view(error.what()).size() > 0);
    }
    return 0;
}
