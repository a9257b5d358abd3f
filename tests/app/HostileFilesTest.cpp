// The programs on files that come from outside and are not what they should be.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
TEST(HostileFilesTest, AnythingButARegularFileIsRefusedWithExitCodeTwo) {
    Testing::TempFolder data;
    std::string fifo = (data.path() / "fifo.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {data.str(), std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(path);
        for (const std::string& sql :
             {std::string(), " --sql " + Quoted((data.path() / "events.db").string())}) {
            ProgramRun report = Execute(std::string(MOLEHOP_REPORT) + sql + " " + Quoted(path));
            EXPECT_EQ(report.status, 2);
            EXPECT_THAT(report.output, HasSubstr("molehop-report: cannot read " + path + ": "));
            EXPECT_EQ(std::count(report.output.begin(), report.output.end(), '\n'), 1) << report.output;
        }
    }
}

// A record nesting a hundred thousand arrays crashed the report (stack overflow); a name with escape
// sequences and carriage returns reached the terminal raw.
TEST(HostileFilesTest, DeepRecordsAreSkippedAndControlCharactersArePrintedEscaped) {
    Testing::TempFolder data;
    std::string events = (data.path() / "F.jsonl").string();
    std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    {
        std::ofstream out(events);
        out << R"({"sdk":"engine","type":"event","name":"song_start","params":{"level":)" << deep << "}}\n"
            << R"({"sdk":"engine","type":"user_property","name":"p","value":)" << deep << "}\n"
            << R"({"sdk":"engine","type":"event","name":"song_start","params":{"level":1,"name":"\u001b[2J\rx\u009b"}})"
            << "\n"
            << R"({"sdk":"engine","type":"event","name":"bell\u0007"})"
            << "\n"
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
    ProgramRun sql = Execute(std::string(MOLEHOP_REPORT) + " --sql " +
                             Quoted((data.path() / "events.db").string()) + " " + Quoted(events));
    EXPECT_EQ(sql.status, 0) << sql.output.substr(0, 2000);
    EXPECT_THAT(sql.output, HasSubstr("2 records loaded"));
    EXPECT_EQ(Printable("Mole\xC3\xA9 \\ ok"), "Mole\xC3\xA9 \\\\ ok");
}

// The simulator plays on when the settings store cannot be opened or a file it reads is a FIFO, a
// device or far too large: each used to block it, abort it or keep it on the start scene for ever.
TEST(HostileFilesTest, TheSimulatorPlaysOnWhateverItsFilesAre) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> prepare;
        std::string environment = "";
    };
    auto fifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const Case cases[] = {
        {"settings store is a folder", [](const fs::path& data) { fs::create_directory(data / "prefs.db"); }},
        {"build settings are a FIFO", [&](const fs::path& data) { fifo(data / "settings.json"); },
         "MOLEHOP_BUILD_SETTINGS=@FILE@ "},
        {"build settings are 2 GB",
         [](const fs::path& data) {
             std::ofstream(data / "settings.json").close();
             fs::resize_file(data / "settings.json", std::uintmax_t{2} << 30);
         },
         "MOLEHOP_BUILD_SETTINGS=@FILE@ "},
        {"the level copy is a FIFO", [&](const fs::path& data) { fifo(data / "sunrise_drive_beat.txt"); }},
        {"the user catalogue is /dev/zero",
         [](const fs::path& data) {
             fs::create_directories(data / "usersongs");
             fs::create_symlink("/dev/zero", data / "usersongs/catalogue.json");
         }},
        {"the advertising id is 2 GB",
         [](const fs::path& data) {
             std::ofstream(data / "advertising_id").close();
             fs::resize_file(data / "advertising_id", std::uintmax_t{2} << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempFolder data;
        c.prepare(data.path());
        std::string environment = c.environment;
        if (auto at = environment.find("@FILE@"); at != std::string::npos)
            environment.replace(at, 6, Quoted((data.path() / "settings.json").string()));
        ProgramRun sim = Execute(environment + "timeout 120 " + std::string(MOLEHOP_SIM) + " --data " +
                                 Quoted(data.str()) + " --seconds 6");
        EXPECT_EQ(sim.status, 0) << sim.output.substr(sim.output.size() > 3000 ? sim.output.size() - 3000
                                                                               : 0);
        EXPECT_THAT(sim.output, HasSubstr("scene 2 \"Game Play\""));
    }
}

}  // namespace
