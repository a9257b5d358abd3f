/*
 * Runs tables of text through the two parsing functions and compares the resulting numbers exactly
 * and in order. Beats are split at # and type codes at line ends; white space around a piece is
 * ignored, and a piece that is not a number as a whole is dropped without ending the parse. Each
 * case starts from an empty vector, because the functions append.
 */
#include "gameplay/LevelFileParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LevelFileParserTest, BeatTimes) {
    struct Case {
        std::string text;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"0.5#1.25#2#", {0.5f, 1.25f, 2.0f}},  // the empty piece after the last separator is skipped
        {" 1 #\n2.5\r\n#  3", {1.0f, 2.5f, 3.0f}},
        {"+1.5#-0.5#1e1#2.5E-1#.5#4.", {1.5f, -0.5f, 10.0f, 0.25f, 0.5f, 4.0f}},
        {"abc#1x#1 2#nan#inf#0x10#1e#e5#.#+-1#--1", {}},
        {"1e39#7", {7.0f}},  // beyond a 32-bit float: not a number
        {"", {}},
        {"##1.0##", {1.0f}},
        {"1,5#2", {2.0f}},  // no thousands or decimal commas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<float> times;
        LevelFileParser::AppendBeatTimes(c.text, times);
        EXPECT_EQ(times, c.times);
    }
}

TEST(LevelFileParserTest, PlatformTypes) {
    struct Case {
        std::string text;
        std::vector<int> codes;
    };
    // In the fourth row 2147483648 is one past the largest int and is dropped, while -2147483648
    // is the smallest int and is kept. It is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"1\r\n0\r\n1\r\n", {1, 0, 1}},
        {"1\n0\n1", {1, 0, 1}},
        {" 2 \n-1\n+1\n\n", {2, -1, 1}},
        {"1#0\n1.0\nx\n1 1\n2147483648\n-2147483648", {-2147483647 - 1}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> codes;
        LevelFileParser::AppendPlatformTypes(c.text, codes);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(LevelFileParserTest, AppendsToWhatIsThere) {
    std::vector<float> times{9.0f};
    LevelFileParser::AppendBeatTimes("1#2", times);
    EXPECT_EQ(times, (std::vector<float>{9.0f, 1.0f, 2.0f}));
}

}  // namespace
