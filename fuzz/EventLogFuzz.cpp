// The report's readers of an event log (the summary and the ad requests) and its text tables: whatever
// the log holds, no line is counted twice and no control character but the line ends reaches the
// terminal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "AdRequests.h"
#include "EventLogSummary.h"
#include "TextReport.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void RequirePrintable(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        Require(c == '\n' || (c >= 0x20 && c != 0x7F));
        // No C1 control (U+0080..U+009F) either.
        if (c == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            Require(next < 0x80 || next > 0x9F);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string log(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(log);
    EventLogSummary summary = EventLogSummary::Read(lines);
    std::size_t lineCount = static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) + 1;
    Require(summary.records >= 0 && summary.skipped >= 0);
    Require(static_cast<std::size_t>(summary.records + summary.skipped) <= lineCount);

    std::ostringstream text;
    WriteTextReport(summary, "fuzz", text);
    std::istringstream again(log);
    WriteAdRequests(ReadAdRequests(again), text);
    RequirePrintable(text.str());
    return 0;
}
