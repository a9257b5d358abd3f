/*
 * Turns the text of an ad script into outcomes queued on the agent. Parse takes each line's words
 * in a fixed order: the unit, then an optional answer, then modifiers until the line is used up.
 * The order matters because modifiers edit the load or show that the answer has just made. ApplyTo
 * later hands the finished answers to the agent in line order.
 */
#include "sdk/ironsource/IronSourceScript.h"

#include "sdk/common/ScriptLines.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"

namespace {

// Returns the shared constants, not a view of the local `unit`, which dies on return. Nothing
// follows Fail, so Fail must not return.
std::string_view UnitOf(Sdk::ScriptWords& words) {
    std::string unit = words.Take();
    if (unit == "interstitial") return IronSourceAdUnits::INTERSTITIAL;
    if (unit == "rewarded" || unit == IronSourceAdUnits::REWARDED_VIDEO)
        return IronSourceAdUnits::REWARDED_VIDEO;
    if (unit == "banner") return IronSourceAdUnits::BANNER;
    words.Fail("'" + unit + "' is not an ad unit (interstitial, rewarded or banner)");
}

// The answer word and its code; the load and show it makes before the modifiers.
void ReadAnswer(Sdk::ScriptWords& words, bool banner, IronSourceScript::Answer& answer) {
    // The defaults are set before any word is read. A word that is no answer stays for
    // ReadModifier, so "rewarded watch 3" is a fill with a 3-second countdown.
    answer.load = IronSourceOutcome::Fill().After(IronSourceAgent::kLoadSeconds);
    answer.show = IronSourceOutcome::Fill();
    if (words.TakeIf("fill")) return;
    if (words.TakeIf("nofill")) {
        answer.load = IronSourceOutcome::Fail(509, "No fill").After(IronSourceAgent::kLoadSeconds);
        // Without a load there is nothing to show, so no show answer is queued that a later ad
        // would take.
        answer.show.reset();
    } else if (words.TakeIf("error")) {
        answer.load =
            IronSourceOutcome::Fail(words.TakeInt("error's code", 0, 99999), "Load error (scripted)")
                .After(IronSourceAgent::kLoadSeconds);
        answer.show.reset();
    } else if (words.TakeIf("showfail")) {
        if (banner) words.Fail("a banner is not shown: use nofill or error");
        // The code is optional: "showfail 7" fails with 7, while "showfail after 2" keeps 520 and
        // leaves "after" for ReadModifier.
        bool code = !words.empty() && words.Peek().find_first_not_of("0123456789") == std::string_view::npos;
        answer.show = IronSourceOutcome::Fail(code ? words.TakeInt("showfail's code", 0, 99999) : 520,
                                              "Show failed (scripted)");
    } else if (words.TakeIf("silent")) {
        if (banner) {
            answer.load = IronSourceOutcome::Silent();
            answer.show.reset();
        } else {
            // The load still fills; only the show goes unanswered.
            answer.show = IronSourceOutcome::Silent();
        }
    }
}

void ReadModifier(Sdk::ScriptWords& words, bool banner, IronSourceScript::Answer& answer) {
    std::string word = words.Take();
    // What the delay and the click change: a banner's load, or the show.
    IronSourceOutcome& target = banner || !answer.show ? answer.load : *answer.show;
    if (word == "after") {
        // Replaces the delay rather than adding to it: "interstitial nofill after 2" answers the
        // load at 2 s, not 2.5 s.
        target.after = words.TakeSeconds("after");
        return;
    }
    if (word == "click" && (banner || answer.show)) {
        target.clicked = true;
        return;
    }
    // The words below describe playback, so failed, silent and banner answers stop here.
    if (banner || !answer.show || answer.show->kind != IronSourceOutcome::Kind::Fill)
        words.Fail("'" + word + "' needs an ad that plays");
    IronSourceOutcome& show = *answer.show;
    if (word == "watch") {
        show.watch = words.TakeSeconds("watch");
    } else if (word == "skip") {
        show.skipAfter = words.TakeSeconds("skip");
    } else if (word == "noreward") {
        show.reward = IronSourceOutcome::Reward::Never;
    } else if (word == "reward" && words.TakeIf("end")) {
        show.reward = IronSourceOutcome::Reward::AtEnd;
    } else if (word == "reward" && words.TakeIf("close")) {
        show.reward = IronSourceOutcome::Reward::AfterClose;
        // "reward close 2" sets a lag of 2 s; in "reward close click" the lag stays 0 and "click"
        // is read next.
        if (!words.empty() && words.Peek().find_first_of("0123456789") == 0)
            show.rewardLag = words.TakeSeconds("reward close");
    } else {
        words.Fail("'" + word + "' is not an answer of the network");
    }
}

}  // namespace

IronSourceScript IronSourceScript::Parse(std::string_view text) {
    IronSourceScript script;
    for (Sdk::ScriptWords& words : Sdk::SplitScript(text)) {
        Answer answer;
        answer.unit = UnitOf(words);
        bool banner = answer.unit == IronSourceAdUnits::BANNER;
        ReadAnswer(words, banner, answer);
        while (!words.empty()) ReadModifier(words, banner, answer);
        // Checked after the last modifier because watch and skip may come in either order. "watch
        // 3 skip 3" is refused; the default skip of -1 passes.
        if (answer.show && answer.show->skipAfter >= answer.show->watch)
            words.Fail("skip must come before the end of the countdown (watch " +
                       std::to_string(static_cast<int>(answer.show->watch)) + " s)");
        if (banner) answer.show.reset();
        script.answers.push_back(answer);
    }
    return script;
}

IronSourceScript IronSourceScript::Load(const std::string& path) {
    return Parse(Sdk::ReadScriptFile(path));
}

// Loads and shows are separate queues. After "interstitial nofill" and "interstitial fill" there
// are two loads but one show, which serves the second load.
void IronSourceScript::ApplyTo(IronSourceAgent& agent) const {
    for (const Answer& answer : answers) {
        agent.ScriptLoads(answer.unit, {answer.load});
        if (answer.show) agent.ScriptShows(answer.unit, {*answer.show});
    }
}
