#include "AdRequests.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

// A text from the log as it may be printed: control characters become '?'.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

std::string StepText(const nlohmann::json& record) {
    std::string step = Printable(record["step"].get<std::string>());
    if (auto code = record.find("code"); code != record.end() && code->is_number_integer())
        step += " " + std::to_string(code->get<long long>());
    return step;
}

std::string RewardText(const nlohmann::json& record) {
    std::string name = Printable(record.value("reward_name", std::string("reward")));
    auto amount = record.find("reward_amount");
    bool counted = amount != record.end() && amount->is_number_integer();
    return name + " x" + (counted ? std::to_string(amount->get<long long>()) : "1");
}

bool IsAdRecord(const nlohmann::json& record) {
    auto field = [&](const char* name) { return record.find(name); };
    return record.is_object() && record.value("sdk", "") == "ironsource" &&
           record.value("type", "") == "ad" && field("unit") != record.end() && field("unit")->is_string() &&
           field("step") != record.end() && field("step")->is_string() && field("request") != record.end() &&
           field("request")->is_number_integer();
}

}  // namespace

std::vector<AdRequest> ReadAdRequests(std::istream& lines) {
    std::map<std::tuple<int, std::string, long long>, AdRequest> found;
    int launches = 0;
    for (std::string line; std::getline(lines, line);) {
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("type", "") == "launch") ++launches;
        if (record.is_discarded() || !IsAdRecord(record)) continue;
        std::string unit = Printable(record["unit"].get<std::string>());
        long long number = record["request"].get<long long>();
        int session = std::max(launches, 1);
        AdRequest& request = found[{session, unit, number}];
        request.session = session;
        request.unit = unit;
        request.number = static_cast<int>(number);
        request.steps.push_back(StepText(record));
        if (record["step"] == "rewarded") request.reward = RewardText(record);
    }
    std::vector<AdRequest> requests;
    for (auto& [key, request] : found) requests.push_back(std::move(request));
    return requests;
}

void WriteAdRequests(const std::vector<AdRequest>& requests, std::ostream& out) {
    if (requests.empty()) return;
    out << "\nAd requests, as the ad network answered them (loads count for the show they serve)\n";
    bool sessions = requests.back().session > 1;
    for (const auto& request : requests) {
        std::string line = sessions ? "session " + std::to_string(request.session) + " " : "";
        line += request.unit + " #" + std::to_string(request.number) + ":";
        for (std::size_t i = 0; i < request.steps.size(); ++i) line += (i ? ", " : " ") + request.steps[i];
        out << line << "; reward: " << (request.reward.empty() ? "none" : request.reward) << "\n";
    }
}
