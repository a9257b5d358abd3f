/*
 * Reads and writes plain structs as JSON through JsonUtility and checks what happens to absent,
 * unknown, mistyped and malformed input. Settings covers the supported field kinds, including an
 * enum, a list of numbers and a list of nested Level records. Successful reads are compared field
 * by field, while failures must arrive as a JsonException whose message names the place but does
 * not repeat the input.
 */
#include "engine/platform/JsonUtility.h"

#include <gtest/gtest.h>

namespace {

enum class Kind { Free = 0, Video = 1 };

struct Level {
    std::string name;
    float speed = 1.0f;
};
// The listed member names double as the JSON keys, so renaming a member changes the text that is
// read and written.
MOLEHOP_JSON_RECORD(Level, name, speed)

struct Settings {
    // Many defaults here are neither empty nor zero, so a test can tell a field that kept its
    // default from one that was cleared.
    std::string android_project_android_name = "BuildGame";
    std::string appsflyer_dev_key;
    bool is_banner_active = true;
    bool enable_gm_tool = false;
    int retries = 3;
    std::int64_t big = 0;
    double ratio = 0.5;
    Kind kind = Kind::Free;
    std::vector<int> lanes{1, 2};
    std::vector<Level> levels;
};
MOLEHOP_JSON_RECORD(Settings, android_project_android_name, appsflyer_dev_key, is_banner_active,
                    enable_gm_tool, retries, big, ratio, kind, lanes, levels)

using Engine::JsonException;
using Engine::JsonUtility;

TEST(JsonUtilityTest, PresentFieldsAreFilledAbsentOnesKeepTheirDefaultsUnknownOnesAreIgnored) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through one would end in
    // 992. The empty lanes array must replace the default {1, 2}, and the whole number 2 is
    // accepted for a double.
    auto s = JsonUtility::FromJson<Settings>(R"({
        "appsflyer_dev_key": "dev-key", "enable_gm_tool": true, "retries": 5, "big": 9007199254740993,
        "ratio": 2, "kind": 1, "lanes": [], "levels": [{"name": "sea", "speed": 1.5}, {}],
        "unknown_field": {"nested": [1, 2, 3]}, "another": null
    })");
    EXPECT_EQ(s.android_project_android_name, "BuildGame");
    EXPECT_EQ(s.appsflyer_dev_key, "dev-key");
    EXPECT_TRUE(s.is_banner_active);
    EXPECT_TRUE(s.enable_gm_tool);
    EXPECT_EQ(s.retries, 5);
    EXPECT_EQ(s.big, 9007199254740993);
    EXPECT_DOUBLE_EQ(s.ratio, 2.0);
    EXPECT_EQ(s.kind, Kind::Video);
    EXPECT_TRUE(s.lanes.empty());
    ASSERT_EQ(s.levels.size(), 2u);
    EXPECT_EQ(s.levels[0].name, "sea");
    EXPECT_FLOAT_EQ(s.levels[0].speed, 1.5f);
    EXPECT_FLOAT_EQ(s.levels[1].speed, 1.0f);  // a default inside an array element

    Settings kept;
    kept.retries = 8;
    // Overwriting starts from the object as it stands, so retries stays 8 and does not fall back
    // to the default 3.
    JsonUtility::FromJsonOverwrite("{}", kept);
    EXPECT_EQ(kept.retries, 8);
}

TEST(JsonUtilityTest, WrongTypesAndMalformedTextAreErrorsNamingTheField) {
    // where is a piece of text the error message has to contain, for a field its quoted path with
    // array indexes.
    struct Case {
        const char* json;
        const char* where;
    };
    // Nothing is converted on the quiet: 1 is no bool, true and 2.5 are no int, and 3000000000 is
    // above the int limit of 2147483647. An array at the top has no field to name, so its message
    // speaks of the JSON text.
    for (Case c :
         {Case{R"({"is_banner_active": 1})", "\"is_banner_active\""},
          Case{R"({"retries": "3"})", "\"retries\""}, Case{R"({"retries": 2.5})", "\"retries\""},
          Case{R"({"retries": 3000000000})", "\"retries\""}, Case{R"({"retries": true})", "\"retries\""},
          Case{R"({"ratio": "fast"})", "\"ratio\""},
          Case{R"({"appsflyer_dev_key": null})", "\"appsflyer_dev_key\""},
          Case{R"({"lanes": [1, "two"]})", "\"lanes[1]\""},
          Case{R"({"levels": [{"speed": []}]})", "\"levels[0].speed\""}, Case{R"([1, 2])", "JSON text"},
          Case{R"({"retries": 3)", "parse error"}, Case{"", "parse error"}}) {
        SCOPED_TRACE(c.json);
        try {
            JsonUtility::FromJson<Settings>(c.json);
            // Reached when no exception came. ADD_FAILURE records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const JsonException& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(JsonUtilityTest, ErrorMessagesNeverQuoteTheText) {
    // Every error of the JSON library is a JsonException, and none quotes the text: not a literal, not a
    // number too large for a double, not past a quote inside the secret.
    for (const char* json : {R"({"appsflyer_dev_key": SECRETKEY})", R"({"enable_gm_tool": "SECRETKEY"})",
                             R"({"appsflyer_dev_key": SECRET'KEY})", R"({"appsflyer_dev_key": "SECRET'KEY)",
                             R"({"retries": 1SECRETKEY})", R"({"ratio": 1e999})"}) {
        SCOPED_TRACE(json);
        try {
            JsonUtility::FromJson<Settings>(json);
            ADD_FAILURE() << "no error";
        } catch (const JsonException& e) {
            // The two halves are searched for separately, since a message that hid the text up to
            // the quote in SECRET'KEY could still show KEY.
            for (const char* secret : {"SECRET", "KEY", "1e999"})
                EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << e.what();
        }
    }
}

TEST(JsonUtilityTest, ToJsonWritesEveryFieldAndReadsBackTheSame) {
    Settings s;
    s.appsflyer_dev_key = "k\"ey\n";
    s.levels = {{"sea", 0.1f}};
    s.kind = Kind::Video;
    std::string text = JsonUtility::ToJson(s);
    // Widened to a double, 0.1f would print as 0.10000000149011612. The closing brace in the
    // pattern makes sure no digits follow 0.1.
    EXPECT_NE(text.find(R"("speed":0.1})"), std::string::npos) << text;  // floats in their shortest form
    EXPECT_NE(text.find(R"("kind":1)"), std::string::npos) << text;

    // The quote and the newline in the key survive this trip only if they are escaped on writing
    // and restored on reading.
    auto back = JsonUtility::FromJson<Settings>(JsonUtility::ToJson(s, true));
    EXPECT_EQ(back.appsflyer_dev_key, s.appsflyer_dev_key);
    EXPECT_EQ(back.kind, s.kind);
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_FLOAT_EQ(back.levels[0].speed, 0.1f);
    EXPECT_EQ(back.lanes, s.lanes);
}

}  // namespace
