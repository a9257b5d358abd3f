/*
 * Prints a finished summary as aligned text: totals, events per service, songs, ad funnels and, if
 * there are some, user properties. Names and values that come from the log pass through Printable
 * before they are laid out, so the column widths apply to the escaped text.
 */
#include "TextReport.h"

#include <cstdio>

namespace {

// The values go through C varargs: strings have to be passed as c_str(), and the format must match
// each type. A result longer than 255 characters is cut.
std::string Row(const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

void WriteFunnel(const char* kind, const std::vector<EventLogSummary::Step>& steps, std::ostream& out) {
    out << Row("%-13s", kind);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << Row("  %s %d", steps[i].label.c_str(), steps[i].count);
        // The share is of the step just before, not of the first: counts of 10, 8 and 6 print 80%
        // and 75%.
        if (i > 0) out << " (" << Percent(steps[i].count, steps[i - 1].count) << ")";
    }
    out << "\n";
}

}  // namespace

std::string Printable(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080..U+009F) are two bytes in UTF-8; a terminal takes U+009B as an escape too.
        bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // Doubled so that a backslash written in the log cannot be mistaken for the start of an
        // escape made here.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || c1) {
            unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
            out += c1 ? "\\u00" : "\\x";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Percent(int part, int whole) {
    if (whole <= 0) return "-";
    // Adding half of the whole rounds to the nearest percent: 2 of 3 is (200 + 1) / 3 = 67, where
    // plain division would give 66. More ends than starts give over 100%.
    return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

void WriteTextReport(const EventLogSummary& summary, const std::string& source, std::ostream& out) {
    out << "Event log " << Printable(source) << ": " << summary.records << " records";
    if (summary.skipped) out << ", " << summary.skipped << " lines skipped (not records)";
    out << "; " << summary.launches << " app launches\n\n"
        << Row("%-36s %8s %9s %10s\n", "event", "engine", "firebase", "appsflyer");
    for (const auto& [name, c] : summary.events)
        out << Row("%-36s %8d %9d %10d\n", Printable(name).c_str(), c.engine, c.firebase, c.appsflyer);
    if (summary.events.empty()) out << "(no events)\n";

    out << "\nSongs (" << summary.funnelSource << " events)\n"
        << Row("%-30s %7s %5s %11s\n", "song", "starts", "ends", "completion");
    for (const auto& [key, song] : summary.songs) {
        // Key 12 with the name Waltz prints as 12 "Waltz"; a song without a name, or keyed by its
        // name, shows the key alone.
        std::string label = song.name.empty() || song.name == key ? key : key + " \"" + song.name + "\"";
        out << Row("%-30s %7d %5d %11s\n", Printable(label).c_str(), song.starts, song.ends,
                   Percent(song.ends, song.starts).c_str());
    }
    if (summary.songs.empty()) out << "(no songs played)\n";

    out << "\nAds (" << summary.funnelSource << " events)\n";
    WriteFunnel("interstitial", summary.interstitial, out);
    WriteFunnel("rewarded", summary.rewarded, out);

    if (!summary.userProperties.empty()) {
        out << "\nUser properties (last value)\n";
        for (const auto& [name, value] : summary.userProperties)
            out << Row("%-36s %s\n", Printable(name).c_str(), Printable(value).c_str());
    }
}
