/*
 * Answers custom events with a scripted result. Each call is written to the journal as one line of
 * text, whatever the result; only an Ok result also sends the event to the event log as JSON.
 */
#include "sdk/engine_analytics/Analytics.h"

#include "sdk/common/EventLog.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"

namespace EngineAnalytics {

EngineAnalyticsSubstitute& EngineAnalyticsSubstitute::Current() {
    return Engine::Runtime::Current().Service<EngineAnalyticsSubstitute>();
}

AnalyticsResult Analytics::CustomEvent(const std::string& customEventName,
                                       const Sdk::AnalyticEventData* eventData) {
    auto& sdk = EngineAnalyticsSubstitute::Current();
    std::string call = "CustomEvent " + customEventName;
    nlohmann::ordered_json record{{"sdk", "engine"}, {"type", "event"}, {"name", customEventName}};
    // Null data adds nothing, while empty data adds " []" and an empty "params" object.
    if (eventData) {
        call += " [";
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < eventData->size(); ++i) {
            const auto& [key, value] = (*eventData)[i];
            call += (i ? ", " : "") + key + "=" + value.ToString();
            // A key given twice keeps its last value here, though the journal line lists both.
            params[key] = nlohmann::ordered_json(value.ToJson());
        }
        call += "]";
        record["params"] = std::move(params);
    }
    sdk.journal.Record(call);
    if (sdk.script.result == AnalyticsResult::Ok) Sdk::EventLog::Current()->Append(std::move(record));
    return sdk.script.result;
}

}  // namespace EngineAnalytics
