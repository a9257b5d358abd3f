#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ironsource/IronSourceError.h"

// How the network answers one load or one show of an ad unit: scripted by tests, or made by the
// network's mode when no answer is scripted. Times are seconds of real time.
struct IronSourceOutcome {
    enum class Kind {
        Fill,    // the ad loads; a show plays it
        Fail,    // the load or the show fails with `error`
        Silent,  // the network never answers
    };
    // When a played rewarded video reports its reward; interstitials report one only when asked.
    enum class Reward { Default, AtEnd, AfterClose, Never };

    Kind kind = Kind::Fill;
    double after = 0.0;  // before the answer; for a show, before the ad opens
    IronSourceError error;
    double watch = 5.0;       // a show: the countdown before the ad can be closed
    double closeAfter = 1.0;  // a show that closes itself: the wait after the countdown
    bool clicked = false;     // a show: the player taps the ad once it opens; a banner: once it loads
    Reward reward = Reward::Default;
    double rewardLag = 0.0;   // Reward::AfterClose: the wait between the close and the reward
    double skipAfter = -1.0;  // a show: the viewer closes the ad this long after it opens, before its
                              // countdown ends (no end, no reward at the end); negative: no skip

    static IronSourceOutcome Fill() { return {}; }
    static IronSourceOutcome Fail(int code, std::string description) {
        IronSourceOutcome o;
        o.kind = Kind::Fail;
        o.error = IronSourceError(code, std::move(description));
        return o;
    }
    static IronSourceOutcome Silent() {
        IronSourceOutcome o;
        o.kind = Kind::Silent;
        return o;
    }

    IronSourceOutcome After(double seconds) const {
        return With([&](auto& o) { o.after = seconds; });
    }
    IronSourceOutcome Watch(double seconds) const {
        return With([&](auto& o) { o.watch = seconds; });
    }
    IronSourceOutcome CloseAfter(double seconds) const {
        return With([&](auto& o) { o.closeAfter = seconds; });
    }
    IronSourceOutcome Clicked() const {
        return With([](auto& o) { o.clicked = true; });
    }
    IronSourceOutcome RewardAtEnd() const {
        return With([](auto& o) { o.reward = Reward::AtEnd; });
    }
    IronSourceOutcome RewardAfterClose(double lag = 0.0) const {
        return With([&](auto& o) {
            o.reward = Reward::AfterClose;
            o.rewardLag = lag;
        });
    }
    IronSourceOutcome NoReward() const {
        return With([](auto& o) { o.reward = Reward::Never; });
    }
    IronSourceOutcome Skip(double seconds) const {
        return With([&](auto& o) { o.skipAfter = seconds; });
    }

private:
    template <class F>
    IronSourceOutcome With(F&& change) const {
        IronSourceOutcome o = *this;
        change(o);
        return o;
    }
};

// What the network answers when nothing is scripted.
enum class IronSourceMode {
    Fill,    // every ad loads and plays
    NoFill,  // no ad is ever available: loads fail with no fill
    Fail,    // ads load, and every show fails
    Silent,  // the network never answers
};

// "fill", "nofill", "fail" or "silent".
std::optional<IronSourceMode> ParseIronSourceMode(std::string_view text);
std::string_view ToString(IronSourceMode mode);
