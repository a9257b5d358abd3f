#pragma once
#include <istream>
#include <map>
#include <string>
#include <vector>

// What a local event log says: events per name and service, per song, and the ad funnels.
struct EventLogSummary {
    struct EventCounts {
        int engine = 0;
        int firebase = 0;
        int appsflyer = 0;
    };
    struct SongCounts {
        std::string name;
        int starts = 0;
        int ends = 0;
    };
    // One step of a funnel: its label and how many events reached it.
    struct Step {
        std::string label;
        int count = 0;
    };

    int records = 0;
    int skipped = 0;   // lines that are not event-log records
    int launches = 0;  // app launches reported for attribution
    std::map<std::string, EventCounts> events;
    // The service whose events the songs and funnels count (each event goes to several).
    std::string funnelSource;
    // By catalogue index (the "level" parameter), or by name when an event has no index.
    std::map<std::string, SongCounts> songs;
    std::vector<Step> interstitial;
    std::vector<Step> rewarded;
    std::map<std::string, std::string> userProperties;  // the last value of each

    static EventLogSummary Read(std::istream& lines);
};
