/*
 * Records analytics calls in the journal and, while collection is enabled, passes them to the
 * event log as JSON. Both LogEvent forms go through Send; the collection switch and the script
 * live in the current FirebaseSubstitute, so they are shared by all callers.
 */
#include "sdk/firebase/FirebaseAnalytics.h"

#include "sdk/common/EventLog.h"
#include "sdk/firebase/FirebaseException.h"
#include "sdk/firebase/FirebaseSubstitute.h"

namespace Firebase::Analytics {

namespace {

// Wraps whichever type the variant holds in an AnalyticValue to get its text for the journal.
std::string ParameterText(const Parameter& p) {
    return std::visit([](const auto& v) { return Sdk::AnalyticValue(v).ToString(); }, p.value);
}

// Null `parameters` leaves out the brackets and "params"; an empty list gives " []" and an empty
// object.
void Send(const std::string& name, const std::vector<Parameter>* parameters) {
    auto& sdk = FirebaseSubstitute::Current();
    std::string call = "Analytics.LogEvent " + name;
    if (parameters) {
        call += " [";
        for (std::size_t i = 0; i < parameters->size(); ++i)
            call += (i ? ", " : "") + (*parameters)[i].name + "=" + ParameterText((*parameters)[i]);
        call += "]";
    }
    // Recorded first, so the journal also shows calls that then throw or are dropped because
    // collection is off.
    sdk.journal.Record(call);
    if (sdk.script().analyticsThrows) throw FirebaseException("Analytics is not available (scripted)");
    if (!sdk.analyticsCollectionEnabled) return;

    nlohmann::ordered_json record{{"sdk", "firebase"}, {"type", "event"}, {"name", name}};
    if (parameters) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // The values keep their JSON type, number or text, unlike in the journal line. A repeated
        // name keeps its last value.
        for (const auto& p : *parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        record["params"] = std::move(params);
    }
    Sdk::EventLog::Current()->Append(std::move(record));
}

}  // namespace

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    auto& sdk = FirebaseSubstitute::Current();
    sdk.journal.Record(std::string("Analytics.SetAnalyticsCollectionEnabled ") +
                       (enabled ? "true" : "false"));
    sdk.analyticsCollectionEnabled = enabled;
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    Send(name, nullptr);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Send(name, &parameters);
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    auto& sdk = FirebaseSubstitute::Current();
    sdk.journal.Record("Analytics.SetUserProperty " + name + "=" + value);
    // With collection off, the property stays in the journal only.
    if (!sdk.analyticsCollectionEnabled) return;
    Sdk::EventLog::Current()->Append(
        {{"sdk", "firebase"}, {"type", "user_property"}, {"name", name}, {"value", value}});
}

}  // namespace Firebase::Analytics
