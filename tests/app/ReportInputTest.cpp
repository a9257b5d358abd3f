// molehop-report on event logs that come from outside: what is not a log file, and hostile records.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "EventLogSummary.h"
#include "TextReport.h"
#include "support/EngineTest.h"
#include "support/ProgramRun.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Testing::Execute;
using Testing::ProgramRun;
using Testing::Quoted;

// Anything but a readable regular file is an error with exit code 2, at once: a folder gave an empty
// report, /dev/zero was read until it had taken 4 GB, a FIFO would be waited on forever.
TEST(ReportInputTest, AnythingButARegularFileIsRefusedWithExitCodeTwo) {
    Testing::TempFolder data;
    std::string fifo = (data.path() / "fifo.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {data.str(), std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(path);
        ProgramRun report = Execute(std::string(MOLEHOP_REPORT) + " " + Quoted(path));
        EXPECT_EQ(report.status, 2);
        EXPECT_THAT(report.output, HasSubstr("molehop-report: cannot read " + path + ": "));
        EXPECT_EQ(std::count(report.output.begin(), report.output.end(), '\n'), 1) << report.output;
    }
}

// A record nesting a hundred thousand arrays crashed the report (stack overflow); a name with escape
// sequences and carriage returns reached the terminal raw.
TEST(ReportInputTest, DeepRecordsAreSkippedAndControlCharactersArePrintedEscaped) {
    Testing::TempFolder data;
    std::string events = (data.path() / "F.jsonl").string();
    std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    {
        std::ofstream out(events);
        out << R"({"sdk":"engine","type":"event","name":"song_start","params":{"level":)" << deep << "}}\n"
            << R"({"sdk":"engine","type":"user_property","name":"p","value":)" << deep << "}\n"
            << R"({"sdk":"engine","type":"event","name":"song_start","params":{"level":1,"name":"\u001b[2J\rx\u009b"}})"
            << "\n"
            << R"({"sdk":"engine","type":"event","name":"bell\u0007"})" << "\n"
            << "{\"a\":\"" << std::string(3 << 20, 'x') << "\"}\n";  // a line over the length limit
    }
    ProgramRun report = Execute(std::string(MOLEHOP_REPORT) + " " + Quoted(events));
    ASSERT_EQ(report.status, 0) << report.output.substr(0, 2000);
    EXPECT_THAT(report.output, HasSubstr("2 records, 3 lines skipped"));
    EXPECT_THAT(report.output, HasSubstr("1 \"\\x1b[2J\\x0dx\\u009b\""));
    EXPECT_THAT(report.output, HasSubstr("bell\\x07"));
    EXPECT_THAT(report.output, Not(HasSubstr("\x1b")));
    EXPECT_THAT(report.output, Not(HasSubstr("\r")));
    EXPECT_THAT(report.output, Not(HasSubstr("\x07")));
    EXPECT_EQ(Printable("Mole\xC3\xA9 \\ ok"), "Mole\xC3\xA9 \\\\ ok");
}

}  // namespace
