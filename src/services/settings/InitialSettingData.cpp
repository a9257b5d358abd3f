/*
 * Builds the settings record behind two null exits: blank text stops before the JSON parser, and a
 * JSON null stops after it.
 */
#include "services/settings/InitialSettingData.h"

std::shared_ptr<InitialSettingData> InitialSettingData::Parse(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
    nlohmann::json document = Engine::JsonUtility::Parse(text);
    if (document.is_null()) return nullptr;
    auto record = std::make_shared<InitialSettingData>();
    Engine::JsonUtility::Read(document, *record, "");
    return record;
}
