/*
 * Turns a finished summary into an HTML page, written to the stream section by section: events,
 * songs, ad funnels and user properties. Charts are first built as lists of bars and then drawn by
 * one routine that scales and escapes them. Labels and notes are handed to it as raw text for that
 * reason, while text put directly into tables and headings is escaped where it is written.
 * Percentages come from the function the text report uses, so both reports round alike.
 */
#include "HtmlReport.h"

#include <algorithm>
#include <vector>

#include "TextReport.h"

namespace {

struct Bar {
    std::string label;
    int value;
    std::string note;  // shown after the value
};

// Horizontal bars, one per row, scaled to the largest value.
void WriteBars(const std::vector<Bar>& bars, const char* colour, std::ostream& out) {
    if (bars.empty()) {
        out << "<p class=\"none\">nothing recorded</p>\n";
        return;
    }
    // Starting at 1 keeps the division below from dividing by zero when all the values are 0.
    int largest = 1;
    for (const auto& bar : bars) largest = std::max(largest, bar.value);
    const int rowHeight = 22, labelWidth = 260, barWidth = 420;
    // The 120 extra pixels leave room to the right of the longest bar for its value and note.
    out << "<svg role=\"img\" width=\"" << labelWidth + barWidth + 120 << "\" height=\""
        << rowHeight * static_cast<int>(bars.size()) + 4 << "\">\n";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        int y = static_cast<int>(i) * rowHeight;
        // Multiplying before dividing keeps the integer result from dropping to 0: a 3 against a
        // largest value of 7 gives 3 * 420 / 7 = 180 pixels.
        int width = bars[i].value * barWidth / largest;
        // Labels end 8 pixels left of the bars. A value of 0 is still drawn one pixel wide, so its
        // row shows a mark.
        out << "<text x=\"" << labelWidth - 8 << "\" y=\"" << y + 15 << "\" text-anchor=\"end\">"
            << HtmlEscape(bars[i].label) << "</text>"
            << "<rect x=\"" << labelWidth << "\" y=\"" << y + 3 << "\" width=\"" << std::max(width, 1)
            << "\" height=\"" << rowHeight - 6 << "\" fill=\"" << colour << "\"/>"
            << "<text x=\"" << labelWidth + width + 6 << "\" y=\"" << y + 15 << "\">" << bars[i].value
            << HtmlEscape(bars[i].note) << "</text>\n";
    }
    out << "</svg>\n";
}

// Gives each step after the first its share of the step just before it, not of the first one: 10
// requests, 8 shows and 4 finished are noted as nothing, 80% and 50%.
std::vector<Bar> Funnel(const std::vector<EventLogSummary::Step>& steps) {
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < steps.size(); ++i)
        bars.push_back({steps[i].label, steps[i].count,
                        i ? " (" + Percent(steps[i].count, steps[i - 1].count) + ")" : ""});
    return bars;
}

}  // namespace

// Goes through the input once and appends to a separate string, so the ampersand of a new entity
// is not escaped again. The bytes of multi-byte UTF-8 characters pass unchanged through the
// default case, which fits the charset the page declares.
std::string HtmlEscape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Write errors stay in the state of the stream, for the caller to test once the page is done.
void WriteHtmlReport(const EventLogSummary& summary, const std::string& source, std::ostream& out) {
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>Molehop event log report</title>\n<style>\n"
        << "body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin-bottom:"
           "1em}"
        << "td,th{border:1px solid #ccc;padding:2px "
           "8px;text-align:right}td:first-child,th:first-child{text-align:left}"
        << "svg text{font-size:13px;font-family:sans-serif}.none{color:#888}\n</style></head><body>\n"
        << "<h1>Molehop event log</h1>\n<p>" << HtmlEscape(source) << ": " << summary.records << " records";
    if (summary.skipped) out << ", " << summary.skipped << " lines skipped (not records)";
    out << "; " << summary.launches << " app launches</p>\n";

    out << "<h2>Events per "
           "name</h2>\n<table><tr><th>event</th><th>engine</th><th>firebase</th><th>appsflyer</th></tr>\n";
    std::vector<Bar> perName;
    for (const auto& [name, c] : summary.events) {
        out << "<tr><td>" << HtmlEscape(name) << "</td><td>" << c.engine << "</td><td>" << c.firebase
            << "</td><td>" << c.appsflyer << "</td></tr>\n";
        // One event may be reported to several services, so a sum would count it more than once.
        // Counts of 5, 5 and 4 give a bar of 5.
        perName.push_back({name, std::max({c.engine, c.firebase, c.appsflyer}), ""});
    }
    out << "</table>\n";
    WriteBars(perName, "#4a7fb5", out);

    out << "<h2>Songs: start to end (" << HtmlEscape(summary.funnelSource) << " events)</h2>\n";
    std::vector<Bar> songs;
    for (const auto& [key, song] : summary.songs) {
        // Key "7" with the name "Sun" gives "7 Sun"; the name is left off when it is empty or is
        // itself the key.
        std::string label = song.name.empty() || song.name == key ? key : key + " " + song.name;
        songs.push_back({label + " started", song.starts, ""});
        // The share reads "-" for a song that has ends but no recorded start.
        songs.push_back({label + " ended", song.ends, " (" + Percent(song.ends, song.starts) + ")"});
    }
    WriteBars(songs, "#5a9e5a", out);

    out << "<h2>Interstitials: requests, shows, finished</h2>\n";
    WriteBars(Funnel(summary.interstitial), "#c07a2c", out);
    out << "<h2>Rewarded videos: requests, shows, rewards</h2>\n";
    WriteBars(Funnel(summary.rewarded), "#a34f8f", out);

    if (!summary.userProperties.empty()) {
        out << "<h2>User properties (last value)</h2>\n<table><tr><th>property</th><th>value</th></tr>\n";
        for (const auto& [name, value] : summary.userProperties)
            out << "<tr><td>" << HtmlEscape(name) << "</td><td>" << HtmlEscape(value) << "</td></tr>\n";
        out << "</table>\n";
    }
    out << "</body></html>\n";
}
