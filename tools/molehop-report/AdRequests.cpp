/*
 * Turns an event log into two lists, what the ad network did with each request and what the game
 * told its own callers, and prints them as text. ReadAdRequests goes through the log once,
 * counting launch records to number the sessions and skipping lines that do not parse or lack the
 * needed fields. WriteAdRequests relies on both lists being in session order, since it takes the
 * highest session from their last entries.
 */
#include "AdRequests.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "EventLogInput.h"
#include "TextReport.h"

namespace {

// The text field `name` of a record; "" when it is absent or not a text.
std::string RawText(const nlohmann::json& record, const char* name) {
    auto field = record.find(name);
    return field != record.end() && field->is_string() ? field->get<std::string>() : "";
}

// A record of `sdk` and `type` with a text `text` and an integer "request".
bool IsRecordOf(const nlohmann::json& record, const char* sdk, const char* type, const char* text) {
    if (!record.is_object() || RawText(record, "sdk") != sdk || RawText(record, "type") != type) return false;
    auto field = record.find(text);
    auto request = record.find("request");
    // The request number must be an integer, as ReadAdRequests then converts it without a further
    // check.
    return field != record.end() && field->is_string() && request != record.end() &&
           request->is_number_integer();
}

// A text field as it may be printed (control characters escaped).
std::string TextField(const nlohmann::json& record, const char* name) {
    return Printable(RawText(record, name));
}

std::string StepText(const nlohmann::json& record) {
    std::string step = TextField(record, "step");
    if (auto code = record.find("code"); code != record.end() && code->is_number_integer())
        step += " " + std::to_string(code->get<long long>());
    return step;
}

// Missing parts have defaults: no name gives "reward" and no integer amount gives 1, so a bare
// record reads "reward x1".
std::string RewardText(const nlohmann::json& record) {
    std::string name = TextField(record, "reward_name");
    auto amount = record.find("reward_amount");
    bool counted = amount != record.end() && amount->is_number_integer();
    return (name.empty() ? "reward" : name) + " x" +
           (counted ? std::to_string(amount->get<long long>()) : "1");
}

std::string SessionPrefix(bool sessions, int session) {
    return sessions ? "session " + std::to_string(session) + " " : "";
}

}  // namespace

AdRequestLog ReadAdRequests(std::istream& lines) {
    // The key sorts requests by session, then unit, then number, whatever order their records were
    // in.
    std::map<std::tuple<int, std::string, long long>, AdRequest> found;
    AdRequestLog log;
    int launches = 0;
    for (std::string line; EventLogInput::ReadLine(lines, line);) {
        auto record = EventLogInput::Parse(line);
        if (record.is_discarded()) continue;
        if (record.is_object() && RawText(record, "type") == "launch") ++launches;
        // Records before the first launch belong to session 1, and so do those after it; the
        // second launch starts session 2.
        int session = std::max(launches, 1);
        if (IsRecordOf(record, "game", "ad_answer", "answer")) {
            log.answers.push_back({session, record["request"].get<int>(), TextField(record, "reward_name"),
                                   TextField(record, "answer")});
            continue;
        }
        if (!IsRecordOf(record, "ironsource", "ad", "step") || TextField(record, "unit").empty()) continue;
        std::string unit = TextField(record, "unit");
        long long number = record["request"].get<long long>();
        // The first record of a request creates its entry and later ones add steps to it in log
        // order, so interleaved requests stay apart.
        AdRequest& request = found[{session, unit, number}];
        request.session = session;
        request.unit = unit;
        request.number = static_cast<int>(number);
        request.steps.push_back(StepText(record));
        // A request without a rewarded step keeps an empty reward, printed as "none".
        if (record["step"] == "rewarded") request.reward = RewardText(record);
    }
    for (auto& [key, request] : found) log.network.push_back(std::move(request));
    return log;
}

void WriteAdRequests(const AdRequestLog& log, std::ostream& out) {
    int lastSession = 1;
    if (!log.network.empty()) lastSession = std::max(lastSession, log.network.back().session);
    if (!log.answers.empty()) lastSession = std::max(lastSession, log.answers.back().session);
    // Session numbers appear only when a listed record falls after session 1; a second launch
    // without ad records does not bring them in.
    bool sessions = lastSession > 1;
    if (!log.network.empty()) {
        out << "\nAd requests, as the ad network answered them (loads count for the show they serve)\n";
        for (const auto& request : log.network) {
            std::string line = SessionPrefix(sessions, request.session) + request.unit + " #" +
                               std::to_string(request.number) + ":";
            for (std::size_t i = 0; i < request.steps.size(); ++i)
                line += (i ? ", " : " ") + request.steps[i];
            out << line << "; reward: " << (request.reward.empty() ? "none" : request.reward) << "\n";
        }
    }
    // The answer "granted" is spelt out as "reward granted", and other answers are printed as
    // stored.
    if (!log.answers.empty()) {
        out << "\nRewarded requests of the game, as they answered the caller\n";
        for (const auto& answer : log.answers)
            out << SessionPrefix(sessions, answer.session) << "rewarded #" << answer.number << " ("
                << answer.reward << "): " << (answer.answer == "granted" ? "reward granted" : answer.answer)
                << "\n";
    }
}
