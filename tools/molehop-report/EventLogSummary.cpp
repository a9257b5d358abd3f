/*
 * Boils an event log down to counts in two passes. The first goes line by line, sorts records by
 * type and keeps the events in memory while counting them per name and service. The second starts
 * once the whole log is read, because the service to follow depends on the totals; it keeps that
 * service's events alone and derives the song counts and ad funnels from them, so an event
 * reported to several services is not counted several times there.
 */
#include "EventLogSummary.h"

#include <nlohmann/json.hpp>

#include "EventLogInput.h"

namespace {

struct Event {
    std::string sdk;
    std::string name;
    nlohmann::json params;
};

// Strings come back without quotes, other values as JSON text, so a level of 3 and a level of "3"
// give the same key.
std::string Text(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The service that saw the most events: the one whose view of the game is the fullest.
std::string FunnelSource(const std::map<std::string, EventLogSummary::EventCounts>& events) {
    int engine = 0, firebase = 0, appsflyer = 0;
    for (const auto& [name, c] : events) {
        engine += c.engine;
        firebase += c.firebase;
        appsflyer += c.appsflyer;
    }
    // Ties go to engine, then to firebase: totals of 5, 5 and 3 give engine, and so does a log
    // without events.
    if (engine >= firebase && engine >= appsflyer) return "engine";
    return firebase >= appsflyer ? "firebase" : "appsflyer";
}

int CountOf(const std::vector<Event>& events, const std::string& name) {
    int n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
}

}  // namespace

EventLogSummary EventLogSummary::Read(std::istream& lines) {
    EventLogSummary summary;
    std::vector<Event> all;
    for (std::string line; EventLogInput::ReadLine(lines, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto record = EventLogInput::Parse(line);
        // The type only has to be present, and a missing name reads as empty; a name that is not a
        // string makes the line no record.
        if (record.is_discarded() || !record.is_object() || !record.contains("sdk") ||
            !record["sdk"].is_string() || !record.contains("type") ||
            (record.contains("name") && !record["name"].is_string())) {
            ++summary.skipped;
            continue;
        }
        ++summary.records;
        std::string sdk = record["sdk"].get<std::string>();
        std::string name = record.value("name", "");
        if (record["type"] == "launch") {
            ++summary.launches;
            continue;
        }
        if (record["type"] == "user_property") {
            summary.userProperties[name] = record.contains("value") ? Text(record["value"]) : "";
            continue;
        }
        // Records of other types stay in the record count but add nothing else.
        if (record["type"] != "event") continue;
        auto& counts = summary.events[name];
        if (sdk == "engine")
            ++counts.engine;
        else if (sdk == "firebase")
            ++counts.firebase;
        else if (sdk == "appsflyer")
            ++counts.appsflyer;
        all.push_back({sdk, name, record.value("params", nlohmann::json::object())});
    }

    summary.funnelSource = FunnelSource(summary.events);
    std::vector<Event> seen;
    for (auto& e : all)
        if (e.sdk == summary.funnelSource) seen.push_back(std::move(e));

    for (const auto& e : seen) {
        if (e.name != "song_start" && e.name != "song_end") continue;
        std::string name = e.params.is_object() && e.params.contains("name") ? Text(e.params["name"]) : "";
        std::string key = e.params.is_object() && e.params.contains("level") ? Text(e.params["level"]) : name;
        auto& song = summary.songs[key];
        // The first name that is not empty stays, so a later event can fill in a name that an
        // earlier one lacked.
        if (song.name.empty()) song.name = name;
        (e.name == "song_start" ? song.starts : song.ends)++;
    }
    // The order of the steps matters: the text report gives each count as a share of the step
    // before it.
    summary.interstitial = {{"requests", CountOf(seen, "fullads_request")},
                            {"shows", CountOf(seen, "fullads_show")},
                            {"finished", CountOf(seen, "fullads_finish")}};
    summary.rewarded = {{"requests", CountOf(seen, "videoads_enter")},
                        {"shows", CountOf(seen, "videoads_show")},
                        {"rewards", CountOf(seen, "videoads_finish")}};
    return summary;
}
