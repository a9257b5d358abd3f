/*
 * Checks two line-based scripting languages against tables: one parsed into ad outcomes, the other
 * applied to the Firebase substitute. Each row pairs a script text with what it must produce, and
 * for ads Describe first flattens the outcome so that load and show compare as short strings.
 * Malformed text must raise Sdk::ScriptLineError, and the ad test also checks the reported line
 * and message. Only the Firebase part runs on the engine fixture; the ad part works on plain
 * parsed values.
 */
#include <gmock/gmock.h>

#include "sdk/common/ScriptLines.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sdk/firebase/RemoteConfigScript.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceScript.h"
#include "support/EngineTest.h"

using Kind = IronSourceOutcome::Kind;
using Reward = IronSourceOutcome::Reward;

namespace {

// One outcome as a short text, so that a table compares it in one line.
std::string Describe(const IronSourceOutcome& o) {
    // Indexed by the numeric value of Kind, so the texts must stay in the order of the enum's
    // values.
    const char* kinds[] = {"fill", "fail", "silent"};
    std::string text = kinds[static_cast<int>(o.kind)];
    if (o.kind == Kind::Fail) text += " " + std::to_string(o.error.getCode());
    char numbers[96];
    // %g drops trailing zeros: 5.0 prints as "5" and 0.5 as "0.5", which the expected texts rely
    // on.
    std::snprintf(numbers, sizeof numbers, " after %g watch %g", o.after, o.watch);
    text += numbers;
    // A negative skipAfter means the ad cannot be skipped. The time is written in whole tenths, so
    // 1.5 s becomes "skip 15/10".
    if (o.skipAfter >= 0) text += " skip " + std::to_string(static_cast<int>(o.skipAfter * 10)) + "/10";
    // Also indexed by enum value. The empty first text keeps outcomes without a reward word free
    // of any mention of it.
    const char* rewards[] = {"", " reward end", " reward close", " noreward"};
    text += rewards[static_cast<int>(o.reward)];
    // The lag matters only for a reward that follows the close. The cast keeps whole seconds, so
    // "reward close 2" gives "lag 2".
    if (o.reward == Reward::AfterClose) text += " lag " + std::to_string(static_cast<int>(o.rewardLag));
    if (o.clicked) text += " click";
    return text;
}

// One line can describe both steps, and its words go to the step they concern. "interstitial
// nofill after 2" ends at the load, with error 509 after 2 s and no show, while "rewarded
// showfail" loads normally and fails the show with 520. For "rewarded noreward after 4" the delay
// belongs to the show and the load keeps its 0.5 s; a banner has no show, so "after 3" delays its
// load.
TEST(IronSourceScriptTest, EachLineIsOneRequestsLoadAndShow) {
    struct Case {
        const char* line;
        std::string_view unit;
        const char* load;
        const char* show;  // empty: no show
    };
    const Case cases[] = {
        {"rewarded", IronSourceAdUnits::REWARDED_VIDEO, "fill after 0.5 watch 5", "fill after 0 watch 5"},
        {"interstitial nofill after 2", IronSourceAdUnits::INTERSTITIAL, "fail 509 after 2 watch 5", ""},
        {"interstitial error 1023", IronSourceAdUnits::INTERSTITIAL, "fail 1023 after 0.5 watch 5", ""},
        {"rewarded showfail", IronSourceAdUnits::REWARDED_VIDEO, "fill after 0.5 watch 5",
         "fail 520 after 0 watch 5"},
        {"rewardedVideo showfail 524 after 1", IronSourceAdUnits::REWARDED_VIDEO, "fill after 0.5 watch 5",
         "fail 524 after 1 watch 5"},
        {"rewarded silent", IronSourceAdUnits::REWARDED_VIDEO, "fill after 0.5 watch 5",
         "silent after 0 watch 5"},
        {"banner silent", IronSourceAdUnits::BANNER, "silent after 0 watch 5", ""},
        {"banner fill click after 3", IronSourceAdUnits::BANNER, "fill after 3 watch 5 click", ""},
        {"rewarded skip 1.5 reward close 2 # a network that rewards skips", IronSourceAdUnits::REWARDED_VIDEO,
         "fill after 0.5 watch 5", "fill after 0 watch 5 skip 15/10 reward close lag 2"},
        {"interstitial fill watch 8 reward end click", IronSourceAdUnits::INTERSTITIAL,
         "fill after 0.5 watch 5", "fill after 0 watch 8 reward end click"},
        {"rewarded noreward after 4", IronSourceAdUnits::REWARDED_VIDEO, "fill after 0.5 watch 5",
         "fill after 4 watch 5 noreward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The comment and the blank line in front must yield no answer of their own, which the
        // count of exactly one confirms.
        auto script = IronSourceScript::Parse(std::string("# heading\n\n") + c.line + "\n");
        // An assertion that ends the test, because indexing an empty vector on the next line would
        // be undefined.
        ASSERT_EQ(script.answers.size(), 1u);
        const auto& answer = script.answers[0];
        EXPECT_EQ(answer.unit, c.unit);
        EXPECT_EQ(Describe(answer.load), c.load);
        // A missing show becomes the empty text, the same mark the table uses for "no show".
        EXPECT_EQ(answer.show ? Describe(*answer.show) : "", c.show);
    }
}

// The messages are compared in full, so rewording one means changing this table. Some limits
// depend on other values of the line: "skip 6" is refused because the countdown defaults to 5 s,
// although 6 lies within the general range of 0 to 86400.
TEST(IronSourceScriptTest, ABadLineIsRefusedNamingItsLineAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"video fill", "'video' is not an ad unit (interstitial, rewarded or banner)"},
        {"rewarded skip", "skip must be a number of seconds from 0 to 86400"},
        {"rewarded skip -1", "skip must be a number of seconds from 0 to 86400, not '-1'"},
        {"rewarded skip 6", "skip must come before the end of the countdown (watch 5 s)"},
        {"rewarded nofill reward end", "'reward' needs an ad that plays"},
        {"banner showfail", "a banner is not shown: use nofill or error"},
        {"banner skip 1", "'skip' needs an ad that plays"},
        {"interstitial error x", "error's code must be a whole number from 0 to 99999, not 'x'"},
        {"rewarded fill loudly", "'loudly' is not an answer of the network"},
    };
    for (auto [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            IronSourceScript::Parse(std::string("rewarded fill\n") + line);
            // Reached only when nothing was thrown; without it a wrongly accepted line would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const Sdk::ScriptLineError& e) {
            EXPECT_EQ(e.line(), 2);
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

class RemoteConfigScriptTest : public Testing::EngineTest {};

TEST_F(RemoteConfigScriptTest, TheDependencyCheckAndTheFetchAnswerAsScripted) {
    using Fetch = Firebase::FirebaseSubstitute::FetchOutcome;
    auto& firebase = Firebase::FirebaseSubstitute::Current();
    struct Case {
        const char* text;
        Firebase::DependencyStatus status;
        // Holding an answer back is a flag beside the answer: "dependencies pending" keeps the
        // status Available and sets only this. "fetch silent" does the same with holdFetch,
        // whereas "fetch pending" is a fetch outcome of its own.
        bool holdCheck;
        Fetch fetch;
        bool holdFetch;
    };
    const Case cases[] = {
        {"dependencies available\nfetch values", Firebase::DependencyStatus::Available, false,
         Fetch::FromSource, false},
        {"dependencies unavailable", Firebase::DependencyStatus::UnavailableOther, false, Fetch::FromSource,
         false},
        {"dependencies unavailable updating", Firebase::DependencyStatus::UnavailableUpdating, false,
         Fetch::FromSource, false},
        {"dependencies pending", Firebase::DependencyStatus::Available, true, Fetch::FromSource, false},
        {"fetch cancelled", Firebase::DependencyStatus::Available, false, Fetch::Canceled, false},
        {"fetch throttled 60", Firebase::DependencyStatus::Available, false, Fetch::Throttled, false},
        {"fetch pending", Firebase::DependencyStatus::Available, false, Fetch::Pending, false},
        {"fetch silent", Firebase::DependencyStatus::Available, false, Fetch::FromSource, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows share one substitute, so its script goes back to the defaults first. Otherwise
        // the held check of "dependencies pending" could show up in the row after it.
        firebase.Configure([](auto& s) { s = {}; });
        Firebase::RemoteConfigScript::Apply(c.text, firebase);
        auto script = firebase.script();
        EXPECT_EQ(script.dependencyStatus, c.status);
        EXPECT_EQ(script.holdDependencyCheck, c.holdCheck);
        EXPECT_EQ(script.fetchOutcome, c.fetch);
        EXPECT_EQ(script.holdFetch, c.holdFetch);
    }
    // Two lines in one script each set their own field. This also covers the 60 seconds, which the
    // table's throttled row does not compare.
    Firebase::RemoteConfigScript::Apply("fetch throttled 60\nsource /tmp/x.json", firebase);
    EXPECT_EQ(firebase.script().throttleSeconds, 60.0);
    EXPECT_EQ(firebase.script().remoteConfigSource, "/tmp/x.json");
    // Covers an unknown answer, an unknown keyword, a surplus word and a delay that is not a
    // number.
    for (const char* bad : {"fetch maybe", "dependencies unavailable sometimes", "weather sunny",
                            "dependencies available now", "fetch throttled soon"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Firebase::RemoteConfigScript::Apply(bad, firebase), Sdk::ScriptLineError);
    }
}

}  // namespace
