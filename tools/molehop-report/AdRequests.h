#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Each ad request of an event log as the ad network answered it: the network's "ad" records, grouped by
// session (a log may hold several runs; each starts with its app launch record), ad unit and request
// number.
struct AdRequest {
    int session = 1;
    std::string unit;
    int number = 0;
    std::vector<std::string> steps;  // in order; a failure with its code ("load_failed 509")
    std::string reward;              // the reward the network granted ("Reward x1"); empty: none
};

// What one rewarded request of the game answered its caller ("ad_answer" records).
struct AdAnswer {
    int session = 1;
    int number = 0;
    std::string reward;  // what it was for ("MultiplyRewards")
    std::string answer;  // "granted" or "failed"
};

struct AdRequestLog {
    std::vector<AdRequest> network;
    std::vector<AdAnswer> answers;
};

AdRequestLog ReadAdRequests(std::istream& lines);
// One line a request, after a heading each; nothing when there is none.
void WriteAdRequests(const AdRequestLog& log, std::ostream& out);
