/*
 * Checks how event texts are sorted into faults and how each fault is worded for the log. Check
 * passes known texts and those containing an error word, within a length limit; Describe then
 * turns a fault and its text into one printable line.
 */
#include "crosspromo/InHouseEventParser.h"

#include <gtest/gtest.h>

#include <string>

#include "crosspromo/InHouseEventCallback.h"

using namespace Quorvale::CrossPromotion;
using Fault = InHouseEventParser::Fault;

namespace {

TEST(InHouseEventParserTest, KnownTextsPassAndEverythingElseIsNamedForTheLog) {
    for (auto text : InHouseEventCallback::kAll)
        EXPECT_EQ(InHouseEventParser::Check(text), Fault::None) << text;
    struct Case {
        std::string text;
        Fault fault;
    };
    // The error word has 14 characters, so padding of kMaxLength - 14 lands exactly on the limit
    // and passes, while one more character is too long.
    const Case cases[] = {
        {"videoads_error: 3 no fill", Fault::None},
        {"Java says fullads_error", Fault::None},
        {"Cpro_error: 5 no catalogue", Fault::None},
        {"", Fault::Empty},
        {"videoads_clos", Fault::Unknown},
        {"videoads_end ", Fault::Unknown},
        {"Videoads_end", Fault::Unknown},
        {"videoads_err", Fault::Unknown},
        {std::string(InHouseEventParser::kMaxLength - 14, 'x') + "videoads_error", Fault::None},
        {std::string(InHouseEventParser::kMaxLength - 13, 'x') + "videoads_error", Fault::TooLong},
    };
    for (const auto& c : cases) EXPECT_EQ(InHouseEventParser::Check(c.text), c.fault) << c.text.substr(0, 40);

    // The newline and the 0x7f byte become question marks. Unknown texts are quoted up to 64
    // characters and then cut with dots; overlong ones are reported by size alone.
    EXPECT_EQ(InHouseEventParser::Describe(Fault::Unknown, "bad\ntext\x7f"),
              "[CrossPromotion: ] dropped an unknown event text \"bad?text?\"");
    EXPECT_EQ(InHouseEventParser::Describe(Fault::TooLong, std::string(5000, 'x')),
              "[CrossPromotion: ] dropped an event text of 5000 bytes (at most 1024)");
    EXPECT_EQ(InHouseEventParser::Describe(Fault::Unknown, std::string(100, 'y')),
              "[CrossPromotion: ] dropped an unknown event text \"" + std::string(64, 'y') + "...\"");
}

}  // namespace
