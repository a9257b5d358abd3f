/*
 * Prints a summary as plain-text tables: events, songs, the two ad funnels and user properties.
 * Rows are formatted one at a time with printf-style widths and sent to the stream in order. The
 * percentage helper also serves the HTML report.
 */
#include "TextReport.h"

#include <cstdio>

namespace {

// The values go through C varargs, so strings must be passed as c_str() and each type must match
// its conversion in the format.
std::string Row(const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

void WriteFunnel(const char* kind, const std::vector<EventLogSummary::Step>& steps, std::ostream& out) {
    out << Row("%-13s", kind);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << Row("  %s %d", steps[i].label.c_str(), steps[i].count);
        // The first step has none before it to be a share of.
        if (i > 0) out << " (" << Percent(steps[i].count, steps[i - 1].count) << ")";
    }
    out << "\n";
}

}  // namespace

std::string Percent(int part, int whole) {
    if (whole <= 0) return "-";
    // Adding half the whole before the integer division rounds to the nearest percent: 2 of 3
    // gives (200 + 1) / 3 = 67. A part larger than the whole gives more than 100%.
    return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

void WriteTextReport(const EventLogSummary& summary, const std::string& source, std::ostream& out) {
    out << "Event log " << source << ": " << summary.records << " records";
    if (summary.skipped) out << ", " << summary.skipped << " lines skipped (not records)";
    out << "; " << summary.launches << " app launches\n\n"
        << Row("%-36s %8s %9s %10s\n", "event", "engine", "firebase", "appsflyer");
    // The width is a minimum, so a name over 36 characters pushes its counts to the right.
    for (const auto& [name, c] : summary.events)
        out << Row("%-36s %8d %9d %10d\n", name.c_str(), c.engine, c.firebase, c.appsflyer);
    if (summary.events.empty()) out << "(no events)\n";

    out << "\nSongs (" << summary.funnelSource << " events)\n"
        << Row("%-30s %7s %5s %11s\n", "song", "starts", "ends", "completion");
    for (const auto& [key, song] : summary.songs) {
        std::string label = song.name.empty() || song.name == key ? key : key + " \"" + song.name + "\"";
        out << Row("%-30s %7d %5d %11s\n", label.c_str(), song.starts, song.ends,
                   Percent(song.ends, song.starts).c_str());
    }
    if (summary.songs.empty()) out << "(no songs played)\n";

    out << "\nAds (" << summary.funnelSource << " events)\n";
    WriteFunnel("interstitial", summary.interstitial, out);
    WriteFunnel("rewarded", summary.rewarded, out);

    if (!summary.userProperties.empty()) {
        out << "\nUser properties (last value)\n";
        for (const auto& [name, value] : summary.userProperties)
            out << Row("%-36s %s\n", name.c_str(), value.c_str());
    }
}
