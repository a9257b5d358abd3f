// molehop-report EVENTLOG [--html FILE]: the funnel of a local analytics event log.
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "EventLogInput.h"
#include "EventLogSummary.h"
#include "HtmlReport.h"
#include "TextReport.h"

int main(int argc, char** argv) {
    CLI::App app("molehop-report: events per name, per song, song start to end, ad requests to rewards",
                 "molehop-report");
    std::string eventLog, html;
    app.add_option("EVENTLOG", eventLog, "the event log (JSON lines) molehop-sim or the game wrote")
        ->required();
    app.add_option("--html", html, "also write the report as one self-contained HTML page");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "molehop-report: %s\n", e.what());
        return 2;
    }

    if (std::string why = EventLogInput::Check(eventLog); !why.empty()) {
        std::fprintf(stderr, "molehop-report: cannot read %s: %s\n", eventLog.c_str(), why.c_str());
        return 2;
    }
    std::ifstream in(eventLog);
    if (!in) {
        std::fprintf(stderr, "molehop-report: cannot read %s\n", eventLog.c_str());
        return 2;
    }
    EventLogSummary summary = EventLogSummary::Read(in);
    WriteTextReport(summary, eventLog, std::cout);
    if (!html.empty()) {
        std::ofstream page(html, std::ios::trunc);
        WriteHtmlReport(summary, eventLog, page);
        if (!page.flush()) {
            std::fprintf(stderr, "molehop-report: cannot write %s\n", html.c_str());
            return 2;
        }
        std::cout << "\nHTML report: " << html << "\n";
    }
    return 0;
}
