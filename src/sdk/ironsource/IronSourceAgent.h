#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "sdk/common/CallJournal.h"
#include "sdk/ironsource/IronSourceAdScreen.h"
#include "sdk/ironsource/IronSourceBannerSize.h"
#include "sdk/ironsource/IronSourceConfig.h"
#include "sdk/ironsource/IronSourceEvents.h"
#include "sdk/ironsource/IronSourceOutcome.h"

// Thrown by a call that was made to fail (FailCall).
class IronSourceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Our own stand-in for the mediation network, one per runtime. It offers the SDK's operations and
// answers them from outcomes scripted per ad unit, or by its mode when none is scripted; every callback
// is delivered on the main thread, during a frame after the call, never inside it. A played ad shows
// the simulated full-screen panel (IronSourceAdScreen) with a countdown: a rewarded video reports its
// reward when the countdown ends; the ad closes when the player clicks close, or by itself a moment
// later where no player is (the headless host, tests). Every call is recorded in order; the app key is
// kept in memory only, never recorded or logged. What the network answers each ad request (its loads,
// then its show's steps to the close) also goes to the event log, as "ad" records of "ironsource"; a
// request is a show of an interstitial or a rewarded video (the loads before it count for it) or a
// banner load, numbered per ad unit from 1.
class IronSourceAgent final {
    friend class IronSourceConfig;

public:
    static IronSourceAgent& Current();
    IronSourceAgent();
    ~IronSourceAgent();

    // The SDK's operations.
    void init(const std::string& appKey, const std::vector<std::string_view>& adUnits);
    std::string getAdvertiserId();
    void validateIntegration();
    void setUserId(const std::string& userId);
    void loadInterstitial();
    bool isInterstitialReady();
    void showInterstitial();
    bool isRewardedVideoAvailable();
    void showRewardedVideo();
    void loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position);
    void loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position,
                    const std::string& placementName);
    void hideBanner();
    void destroyBanner();
    void onApplicationPause(bool isPaused);

    IronSourceEvents& events() { return events_; }
    IronSourceConfig& config() { return config_; }

    // Scripting. Units are named as in IronSourceAdUnits; an unknown name throws std::invalid_argument.
    void SetMode(IronSourceMode mode);
    void SetMode(std::string_view unit, IronSourceMode mode);
    // Answers of the unit's next loads (for a rewarded video: its automatic loads) and shows, in order.
    void ScriptLoads(std::string_view unit, std::vector<IronSourceOutcome> outcomes);
    void ScriptShows(std::string_view unit, std::vector<IronSourceOutcome> outcomes);
    // Every later call of this operation (named as in the record) throws IronSourceException.
    void FailCall(std::string operation);
    // True: the ad stays until its close button is clicked. The default is true on a real clock.
    void SetPlayerCloses(bool playerCloses) { playerCloses_ = playerCloses; }
    void SetAdvertiserId(std::string id) { advertiserId_ = std::move(id); }

    // Observation.
    // "operation" or "operation argument...", in call order; queries included.
    Sdk::CallJournal& journal() { return journal_; }
    std::vector<std::string> calls() const { return journal_.calls(); }
    const std::string& appKey() const { return appKey_; }
    bool initialized(std::string_view unit) const;
    // The ad on screen, from its opening to its close; null when none.
    IronSourceAdScreen* screen() const { return show_ && show_->screen ? show_->screen.get() : nullptr; }
    bool bannerShown() const { return bannerShown_; }
    // Closes the ad on screen, in this frame, as its close button does; nothing before its countdown has
    // ended.
    void Close();
    // Taps the ad on screen.
    void Tap();

    // Once a frame: the ad on screen counts down, and the callbacks that are due are delivered.
    void Pump();

    static constexpr double kLoadSeconds = 0.5;

private:
    enum class Unit { Interstitial, RewardedVideo, Banner };
    enum class Stock { Empty, Loading, Ready };
    struct UnitState {
        bool initialized = false;
        IronSourceMode mode = IronSourceMode::Fill;
        std::deque<IronSourceOutcome> loads;
        std::deque<IronSourceOutcome> shows;
        Stock stock = Stock::Empty;
    };
    struct Show {
        Unit unit = Unit::Interstitial;
        IronSourceOutcome outcome;
        bool open = false;
        bool ended = false;
        bool closing = false;
        bool skipped = false;
        double endsAt = 0.0;
        double skipsAt = -1.0;
        double closesAt = 0.0;
        std::unique_ptr<IronSourceAdScreen> screen;
    };
    struct Delivery {
        double due;
        long sequence;
        std::function<void()> action;
    };

    static Unit ParseUnit(std::string_view unit);
    UnitState& state(Unit unit) { return units_[static_cast<int>(unit)]; }
    const UnitState& state(Unit unit) const { return units_[static_cast<int>(unit)]; }
    IronSourceOutcome NextLoad(Unit unit);
    IronSourceOutcome NextShow(Unit unit);
    void Record(std::string call);
    double Now() const;
    void Deliver(double delay, std::function<void()> action);

    void LoadRewardedVideo();
    void StartShow(Unit unit);
    void Open();
    void EndCountdown();
    void FinishShow();
    void Reward(Unit unit);
    void LoadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position, std::string call);
    // One step of the current request of `unit` in the event log; `more` adds fields.
    void Note(Unit unit, const char* step, nlohmann::ordered_json more = nlohmann::ordered_json::object());
    void NoteError(Unit unit, const char* step, const IronSourceError& error);

    IronSourceEvents events_;
    IronSourceConfig config_;
    UnitState units_[3];
    std::optional<Show> show_;
    bool bannerShown_ = false;
    bool playerCloses_;
    std::string appKey_;
    std::string advertiserId_;
    Sdk::CallJournal journal_;
    std::set<std::string> failing_;
    std::vector<Delivery> deliveries_;
    long nextSequence_ = 0;
    int requests_[3] = {0, 0, 0};  // requests made of each unit
};
