// molehop-report EVENTLOG [--html FILE]: the funnel of a local analytics event log.
// molehop-report --sql DATABASE EVENTLOG...: the logs loaded into an SQLite table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "AdRequests.h"
#include "EventLogInput.h"
#include "EventLogSummary.h"
#include "HtmlReport.h"
#include "SqlExport.h"
#include "TextReport.h"

namespace {

// The counts are printed only after LoadIntoSqlite has returned, which is after its commit, so a
// load that fails reports no log as loaded. Failure gives one line on stderr and exit code 2, the
// same code as for bad arguments.
int LoadSql(const std::vector<std::string>& logs, const std::string& database) {
    try {
        for (const SqlLoad& load : LoadIntoSqlite(logs, database)) {
            std::cout << load.file << ": " << load.rows << " records loaded into " << database;
            if (load.skipped) std::cout << ", " << load.skipped << " lines skipped (not records)";
            std::cout << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "molehop-report: --sql %s\n", e.what());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("molehop-report: events per name, per song, song start to end, ad requests to rewards",
                 "molehop-report");
    std::vector<std::string> eventLogs;
    std::string html, sql;
    app.add_option("EVENTLOG", eventLogs,
                   "the event log (JSON lines) molehop-sim or the game wrote; with --sql, one or more")
        ->required();
    app.add_option("--html", html, "also write the report as one self-contained HTML page");
    app.add_option("--sql", sql,
                   "load the logs into this SQLite database (table events) instead of reporting")
        ->excludes("--html");
    try {
        app.parse(argc, argv);
        // Thrown inside the try block so that it is reported like the parser's own errors.
        if (sql.empty() && eventLogs.size() > 1)
            throw CLI::ValidationError("EVENTLOG", "one event log a report; several only with --sql");
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to stand first; otherwise asking
        // for help would end as an error with code 2.
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "molehop-report: %s\n", e.what());
        return 2;
    }
    // All paths are checked before work starts, so with --sql one unusable log stops the run
    // before the database is opened or created.
    for (const std::string& log : eventLogs) {
        if (std::string why = EventLogInput::Check(log); !why.empty()) {
            std::fprintf(stderr, "molehop-report: cannot read %s: %s\n", log.c_str(), why.c_str());
            return 2;
        }
    }
    if (!sql.empty()) return LoadSql(eventLogs, sql);

    // The option is required and several logs were refused above, so exactly one is left here.
    const std::string& eventLog = eventLogs.front();
    std::ifstream in(eventLog);
    if (!in) {
        std::fprintf(stderr, "molehop-report: cannot read %s\n", eventLog.c_str());
        return 2;
    }
    EventLogSummary summary = EventLogSummary::Read(in);
    WriteTextReport(summary, eventLog, std::cout);
    // Read has consumed the first stream up to its end, so the ad requests get a new one that
    // starts at the first line.
    std::ifstream again(eventLog);
    WriteAdRequests(ReadAdRequests(again), std::cout);
    if (!html.empty()) {
        std::ofstream page(html, std::ios::trunc);
        WriteHtmlReport(summary, eventLog, page);
        // Flushing pushes out what is still buffered, so a full disk shows up here, as does a file
        // that could not be opened. The text report has already been printed by then.
        if (!page.flush()) {
            std::fprintf(stderr, "molehop-report: cannot write %s\n", html.c_str());
            return 2;
        }
        std::cout << "\nHTML report: " << html << "\n";
    }
    return 0;
}
