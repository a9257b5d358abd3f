/*
 * Turns script text into settings of a FirebaseSubstitute. Apply copies the current settings, lets
 * each line change the copy through ReadDependencies, ReadFetch or the source branch, and stores
 * the copy in one Configure call at the end. A line that fails therefore leaves the substitute as
 * it was, and settings the text does not name keep their values.
 */
#include "sdk/firebase/RemoteConfigScript.h"

#include <array>
#include <utility>

#include "sdk/common/ScriptLines.h"
#include "sdk/firebase/FirebaseSubstitute.h"

namespace Firebase::RemoteConfigScript {

namespace {

using Fetch = FirebaseSubstitute::FetchOutcome;

constexpr std::array<std::pair<std::string_view, DependencyStatus>, 7> kUnavailable{{
    {"disabled", DependencyStatus::UnavailableDisabled},
    {"invalid", DependencyStatus::UnavailableInvalid},
    {"missing", DependencyStatus::UnavailableMissing},
    {"permission", DependencyStatus::UnavailablePermission},
    {"updaterequired", DependencyStatus::UnavailableUpdaterequired},
    {"updating", DependencyStatus::UnavailableUpdating},
    {"other", DependencyStatus::UnavailableOther},
}};

constexpr std::array<std::pair<std::string_view, Fetch>, 6> kFetches{{
    {"values", Fetch::FromSource},
    {"cancelled", Fetch::Canceled},
    {"faulted", Fetch::Faulted},
    {"throttled", Fetch::Throttled},
    {"failed", Fetch::Failed},
    {"pending", Fetch::Pending},
}};

void ReadDependencies(Sdk::ScriptWords& words, FirebaseSubstitute::Script& script) {
    std::string answer = words.Take();
    // Assigned on each such line, so that a later "dependencies available" lifts an earlier
    // "pending".
    script.holdDependencyCheck = answer == "pending";
    if (answer == "available" || answer == "pending") {
        // A pending check gets a status too, because releasing it answers with the script's
        // status.
        script.dependencyStatus = DependencyStatus::Available;
        return;
    }
    if (answer != "unavailable")
        words.Fail("dependencies are available, unavailable or pending, not '" + answer + "'");
    // Stands when no reason follows: "unavailable" alone means the same as "unavailable other".
    script.dependencyStatus = DependencyStatus::UnavailableOther;
    if (words.empty()) return;
    std::string why = words.Take();
    for (auto [name, status] : kUnavailable)
        if (name == why) {
            script.dependencyStatus = status;
            return;
        }
    words.Fail("'" + why + "' is not a reason the dependencies are unavailable");
}

void ReadFetch(Sdk::ScriptWords& words, FirebaseSubstitute::Script& script) {
    std::string answer = words.Take();
    script.holdFetch = answer == "silent";
    // The outcome is left alone: after "fetch failed" and then "fetch silent", a released fetch
    // still has Failed to answer with.
    if (script.holdFetch) return;
    for (auto [name, outcome] : kFetches)
        if (name == answer) {
            script.fetchOutcome = outcome;
            // Without a number the earlier duration stays: "throttled 60" followed by "throttled"
            // keeps 60.
            if (outcome == Fetch::Throttled && !words.empty())
                script.throttleSeconds = words.TakeSeconds("throttled", 30.0 * 86400.0);
            return;
        }
    words.Fail("'" + answer + "' is not an answer of the fetch");
}

}  // namespace

void Apply(std::string_view text, FirebaseSubstitute& firebase) {
    FirebaseSubstitute::Script script = firebase.script();
    for (Sdk::ScriptWords& words : Sdk::SplitScript(text)) {
        std::string kind = words.Take();
        if (kind == "dependencies")
            ReadDependencies(words, script);
        else if (kind == "fetch")
            ReadFetch(words, script);
        else if (kind == "source")
            script.remoteConfigSource = words.Take();
        else
            words.Fail("'" + kind + "' is not dependencies, fetch or source");
        // The readers take only the words they know, so leftovers show up here: "dependencies
        // available disabled" fails on 'disabled'.
        if (!words.empty()) {
            // Named, not a literal added to a temporary string: GCC 12 warns falsely on that (its bug
            // 105329).
            std::string extra = words.Take();
            words.Fail("'" + extra + "' is one word too many");
        }
    }
    // Replaces the whole script, so a setting changed elsewhere since the copy was taken would be
    // overwritten.
    firebase.Configure([&](FirebaseSubstitute::Script& s) { s = script; });
}

void Load(const std::string& path, FirebaseSubstitute& firebase) {
    Apply(Sdk::ReadScriptFile(path), firebase);
}

}  // namespace Firebase::RemoteConfigScript
