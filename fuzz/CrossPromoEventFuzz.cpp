/*
 * Puts one event text through the screen first and, if it passes, through the coordinator. The
 * verdict is compared with one worked out separately here; a refused text ends the run with a
 * check of its description. An accepted text goes to LogEvent after fresh callbacks are set and
 * the log is cleared, and the calls and log lines are then compared with what the text alone calls
 * for.
 */
#include "CrossPromoEventFuzz.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "crosspromo/InHouseEventCallback.h"
#include "crosspromo/InHouseEventParser.h"
#include "engine/Engine.h"

using namespace Quorvale::CrossPromotion;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The cast matters: where char is signed, bytes from 0x80 up would be negative and count as
// control characters.
bool Printable(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

// What the screen must say of a text, worked out from the vocabulary alone.
InHouseEventParser::Fault Expected(std::string_view text) {
    using Fault = InHouseEventParser::Fault;
    // The order decides the fault: an overlong text is TooLong even when it contains an error
    // name.
    if (text.empty()) return Fault::Empty;
    if (text.size() > InHouseEventParser::kMaxLength) return Fault::TooLong;
    const auto& all = InHouseEventCallback::kAll;
    if (std::count(all.begin(), all.end(), text) == 1) return Fault::None;
    // Error names count anywhere in the text, whereas the other names must be the whole text.
    for (auto error : InHouseEventCallback::kErrors)
        if (Contains(text, error)) return Fault::None;
    return Fault::Unknown;
}

// Built once and kept for later inputs. The runtime is declared first, so it exists before the
// sink is added and the coordinator is fetched.
struct World {
    Engine::Runtime runtime;
    std::shared_ptr<Engine::CaptureSink> log = std::make_shared<Engine::CaptureSink>();
    InHouseCrossPromotionHelper* helper = nullptr;

    World() {
        Engine::Debug::AddSink(log);
        helper = &InHouseCrossPromotionHelper::Instance();
    }
};

// One completion callback held by the coordinator: how often and how it completed.
struct Held {
    // The callback holds this object's address, so the object must stay in place while the
    // callback can still run.
    int calls = 0;
    bool watched = false;
    std::function<void(bool)> Callback() {
        return [this](bool ok) {
            ++calls;
            watched = ok;
        };
    }
};

}  // namespace

int FuzzCrossPromoEvent(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    using Text = InHouseEventCallback;

    auto fault = InHouseEventParser::Check(text);
    Require(fault == Expected(text));
    if (fault != InHouseEventParser::Fault::None) {
        std::string line = InHouseEventParser::Describe(fault, text);
        Require(line.size() <= 160 && Printable(line));
        return 0;
    }

    auto& helper = *world.helper;
    Held reward, interstitial;
    // The coordinator outlives a run, so callbacks left from an earlier input point to locals that
    // are gone; both are replaced before the event goes in.
    helper.OnRewardVideoClosedEvent = reward.Callback();
    helper.OnIntertitialClosedEvent = interstitial.Callback();
    world.log->Clear();
    helper.LogEvent(text);

    // A text holding both error names must complete both callbacks with false and write two error
    // lines.
    bool rewardError = Contains(text, Text::videoads_error);
    bool rewardDone = text == Text::videoads_end || text == Text::videoads_close;
    bool interstitialError = Contains(text, Text::fullads_error);
    bool interstitialDone = text == Text::fullads_end || text == Text::fullads_close;
    Require(reward.calls == (rewardError || rewardDone ? 1 : 0));
    Require(interstitial.calls == (interstitialError || interstitialDone ? 1 : 0));
    if (reward.calls) Require(reward.watched == rewardDone);
    if (interstitial.calls) Require(interstitial.watched == interstitialDone);
    // The coordinator drops the reward callback once it has run and keeps it otherwise.
    Require(!helper.OnRewardVideoClosedEvent == (reward.calls == 1));

    // Each error completion writes one error line, the whole text on one line.
    std::size_t errorLines = 0;
    for (const auto& entry : world.log->entries()) {
        Require(Printable(entry.message));
        if (entry.type != Engine::LogType::Error) continue;
        ++errorLines;
        Require(entry.message == "ad request failed to load: " + InHouseEventParser::Printable(text));
    }
    Require(errorLines ==
            static_cast<std::size_t>(rewardError) + static_cast<std::size_t>(interstitialError));
    return 0;
}
