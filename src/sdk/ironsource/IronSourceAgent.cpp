/*
 * Plays the part of an ad network without any network. SDK calls are journaled through Record,
 * take their outcome from a scripted queue or the unit's mode, and put their answer in
 * deliveries_, so that no event fires inside the call that asked for it. Pump, run as a frame
 * hook, raises the answers that are due and moves the one running ad along: StartShow reserves
 * show_, Open puts up the screen, EndCountdown ends the watching and FinishShow clears up.
 * Interstitials and rewarded videos keep a stock of one ad, which a show uses up; banners keep
 * none.
 */
#include "sdk/ironsource/IronSourceAgent.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/platform/AdvertisingIdentifier.h"
#include "sdk/common/EventLog.h"
#include "sdk/ironsource/IronSourceAdUnits.h"

namespace {

// Codes and texts of the network's own failures.
const IronSourceError kNotInitialized(508, "Ad unit is not initialised");
const IronSourceError kNoFill(509, "No fill");
// Shares its code with kNoFill, as the two errors below share theirs, so a log entry that holds
// only the code is told apart by its step.
const IronSourceError kNoAdToShow(509, "No ads to show");
const IronSourceError kShowFailed(520, "Show failed");
const IronSourceError kAlreadyShowing(520, "Another ad is showing");

const char* ToString(IronSourceBannerPosition position) {
    return position == IronSourceBannerPosition::TOP ? "TOP" : "BOTTOM";
}

// The steps that belong to a load and not to a show. Note numbers them differently, so a new load
// step has to be added here as well.
bool IsLoadStep(std::string_view step) {
    return step == "loaded" || step == "load_failed" || step == "load_unanswered";
}

}  // namespace

IronSourceAgent& IronSourceAgent::Current() {
    return Engine::Runtime::Current().Service<IronSourceAgent>();
}

// On the real clock an ad stays open after its countdown until the close button is clicked;
// otherwise Pump closes it by itself at closesAt.
IronSourceAgent::IronSourceAgent() : playerCloses_(Engine::Runtime::Current().options().realClock) {
    Engine::Runtime::Current().System<Engine::FrameHooks>().Add([this] { Pump(); });
}

IronSourceAgent::~IronSourceAgent() = default;

// Names must match exactly; an unknown one throws std::invalid_argument.
IronSourceAgent::Unit IronSourceAgent::ParseUnit(std::string_view unit) {
    if (unit == IronSourceAdUnits::INTERSTITIAL) return Unit::Interstitial;
    if (unit == IronSourceAdUnits::REWARDED_VIDEO) return Unit::RewardedVideo;
    if (unit == IronSourceAdUnits::BANNER) return Unit::Banner;
    throw std::invalid_argument("unknown IronSource ad unit '" + std::string(unit) + "'");
}

void IronSourceAgent::Record(std::string call) {
    // The first word names the operation: "loadBanner 320x50 TOP" gives "loadBanner". It must be
    // taken before the call text is moved into the journal.
    std::string operation = call.substr(0, call.find(' '));
    journal_.Record(std::move(call));
    // Thrown after journaling, so a failing call still appears in the journal. The SDK calls run
    // Record first, so the throw comes before they change any state.
    if (failing_.contains(operation)) throw IronSourceException("IronSource " + operation + " failed");
}

double IronSourceAgent::Now() const {
    return Engine::Runtime::Current().realtimeSinceStartup();
}

void IronSourceAgent::Note(Unit unit, const char* step, nlohmann::ordered_json more) {
    // Indexed by the value of Unit, so the order here must match the enum's.
    static constexpr std::string_view kUnits[] = {
        IronSourceAdUnits::INTERSTITIAL, IronSourceAdUnits::REWARDED_VIDEO, IronSourceAdUnits::BANNER};
    int index = static_cast<int>(unit);
    // A load serves the next show of its unit; a banner's load is its request.
    int request = requests_[index] + (IsLoadStep(step) && unit != Unit::Banner ? 1 : 0);
    nlohmann::ordered_json record{
        {"sdk", "ironsource"}, {"type", "ad"}, {"unit", kUnits[index]}, {"request", request}, {"step", step}};
    // Added last: extra fields follow the fixed ones, and one with the same name replaces the
    // fixed value.
    for (auto& [key, value] : more.items()) record[key] = value;
    Sdk::EventLog::Current()->Append(std::move(record));
}

// Logs the code only; the description reaches the game through the event.
void IronSourceAgent::NoteError(Unit unit, const char* step, const IronSourceError& error) {
    Note(unit, step, {{"code", error.getCode()}});
}

void IronSourceAgent::Deliver(double delay, std::function<void()> action) {
    // Even a delay of 0 waits for Pump, so the caller returns before its answer arrives. The
    // sequence number keeps answers due at the same moment in the order they were queued.
    deliveries_.push_back({Now() + delay, nextSequence_++, std::move(action)});
}

// ---- Scripting

void IronSourceAgent::SetMode(IronSourceMode mode) {
    // Reaches only loads and shows that start later and find no scripted outcome; answers already
    // queued do not change.
    for (auto& unit : units_) unit.mode = mode;
}

void IronSourceAgent::SetMode(std::string_view unit, IronSourceMode mode) {
    state(ParseUnit(unit)).mode = mode;
}

void IronSourceAgent::ScriptLoads(std::string_view unit, std::vector<IronSourceOutcome> outcomes) {
    // Each load uses up one outcome: with two scripted, the third load follows the mode. Rewarded
    // videos start loading inside init, so an outcome for their first load has to be scripted
    // before that.
    auto& loads = state(ParseUnit(unit)).loads;
    loads.insert(loads.end(), outcomes.begin(), outcomes.end());
}

void IronSourceAgent::ScriptShows(std::string_view unit, std::vector<IronSourceOutcome> outcomes) {
    auto& shows = state(ParseUnit(unit)).shows;
    shows.insert(shows.end(), outcomes.begin(), outcomes.end());
}

void IronSourceAgent::FailCall(std::string operation) {
    // Expects the bare name, such as "showInterstitial". Record compares first words, so a name
    // with arguments would never match.
    failing_.insert(std::move(operation));
}

bool IronSourceAgent::initialized(std::string_view unit) const {
    return state(ParseUnit(unit)).initialized;
}

IronSourceOutcome IronSourceAgent::NextLoad(Unit unit) {
    UnitState& s = state(unit);
    if (!s.loads.empty()) {
        IronSourceOutcome next = s.loads.front();
        s.loads.pop_front();
        return next;
    }
    // Fail mode takes the default branch on purpose of its shows: the load fills, and NextShow
    // then reports the failure.
    switch (s.mode) {
        case IronSourceMode::NoFill:
            return IronSourceOutcome::Fail(kNoFill.getCode(), kNoFill.getDescription()).After(kLoadSeconds);
        case IronSourceMode::Silent:
            return IronSourceOutcome::Silent();
        default:
            return IronSourceOutcome::Fill().After(kLoadSeconds);
    }
}

IronSourceOutcome IronSourceAgent::NextShow(Unit unit) {
    UnitState& s = state(unit);
    if (!s.shows.empty()) {
        IronSourceOutcome next = s.shows.front();
        s.shows.pop_front();
        return next;
    }
    // Reached only with an ad in stock, since the show calls refuse earlier without one. NoFill
    // therefore matters here when the ad came from a scripted fill or the mode changed after
    // loading.
    switch (s.mode) {
        case IronSourceMode::NoFill:
            return IronSourceOutcome::Fail(kNoAdToShow.getCode(), kNoAdToShow.getDescription());
        case IronSourceMode::Fail:
            return IronSourceOutcome::Fail(kShowFailed.getCode(), kShowFailed.getDescription());
        case IronSourceMode::Silent:
            return IronSourceOutcome::Silent();
        default:
            return IronSourceOutcome::Fill();
    }
}

// ---- Set-up

void IronSourceAgent::init(const std::string& appKey, const std::vector<std::string_view>& adUnits) {
    // The journal tells whether a key was given but not what it is.
    std::string call = appKey.empty() ? "init (no key)" : "init ***";
    for (auto unit : adUnits) (call += ' ') += unit;
    Record(std::move(call));
    if (appKey.empty()) return;  // the network refuses an app without its key: the units stay closed
    appKey_ = appKey;
    for (auto name : adUnits) {
        Unit unit = ParseUnit(name);
        // A repeated init skips units already open, so it starts no second rewarded load.
        if (state(unit).initialized) continue;
        state(unit).initialized = true;
        // Only rewarded videos load by themselves; the other units wait for their own load call.
        if (unit == Unit::RewardedVideo) LoadRewardedVideo();
    }
}

std::string IronSourceAgent::getAdvertiserId() {
    Record("getAdvertiserId");
    // Asked for once and kept; an empty answer is asked for again on the next call.
    if (advertiserId_.empty()) advertiserId_ = Engine::AdvertisingIdentifier::DesktopAnswer().advertisingId;
    return advertiserId_;
}

void IronSourceAgent::validateIntegration() {
    // Has no effect beyond the journal entry, like setUserId and onApplicationPause, but can still
    // be made to throw through FailCall.
    Record("validateIntegration");
}

void IronSourceAgent::setUserId(const std::string& userId) {
    Record("setUserId " + userId);
}

void IronSourceAgent::onApplicationPause(bool isPaused) {
    Record(std::string("onApplicationPause ") + (isPaused ? "true" : "false"));
}

// ---- Interstitials

void IronSourceAgent::loadInterstitial() {
    Record("loadInterstitial");
    UnitState& s = state(Unit::Interstitial);
    if (!s.initialized) {
        Deliver(0.0, [this] {
            NoteError(Unit::Interstitial, "load_failed", kNotInitialized);
            events_.onInterstitialAdLoadFailedEvent.Invoke(kNotInitialized);
        });
        return;
    }
    if (s.stock == Stock::Loading) return;  // the outstanding load answers
    if (s.stock == Stock::Ready) {
        // An ad in stock is announced again without a new load, so no scripted outcome is used and
        // nothing is logged.
        Deliver(0.0, [this] { events_.onInterstitialAdReadyEvent.Invoke(); });
        return;
    }
    IronSourceOutcome outcome = NextLoad(Unit::Interstitial);
    s.stock = Stock::Loading;
    if (outcome.kind == IronSourceOutcome::Kind::Fill) {
        Deliver(outcome.after, [this, &s] {
            // The stock changes before the event, so a handler that calls showInterstitial at once
            // finds the ad ready.
            s.stock = Stock::Ready;
            Note(Unit::Interstitial, "loaded");
            events_.onInterstitialAdReadyEvent.Invoke();
        });
    } else if (outcome.kind == IronSourceOutcome::Kind::Fail) {
        Deliver(outcome.after, [this, &s, error = outcome.error] {
            // Emptied before the event, so a handler can retry at once; while the stock is
            // Loading, loadInterstitial would return without starting anything.
            s.stock = Stock::Empty;
            NoteError(Unit::Interstitial, "load_failed", error);
            events_.onInterstitialAdLoadFailedEvent.Invoke(error);
        });
    } else {
        // The stock stays Loading: further loads return early and shows are refused with
        // kNoAdToShow.
        Note(Unit::Interstitial, "load_unanswered");
    }
}

bool IronSourceAgent::isInterstitialReady() {
    Record("isInterstitialReady");
    return state(Unit::Interstitial).stock == Stock::Ready;
}

void IronSourceAgent::showInterstitial() {
    Record("showInterstitial");
    // Counted before the checks, so a refused show has its own request number in the log.
    ++requests_[static_cast<int>(Unit::Interstitial)];
    UnitState& s = state(Unit::Interstitial);
    // A unit that was never initialised has no ready ad and so gets kNoAdToShow, where
    // showRewardedVideo answers kNotInitialized.
    std::optional<IronSourceError> refusal;
    if (show_)
        refusal = kAlreadyShowing;
    else if (s.stock != Stock::Ready)
        refusal = kNoAdToShow;
    if (refusal) {
        Deliver(0.0, [this, error = *refusal] {
            NoteError(Unit::Interstitial, "show_failed", error);
            events_.onInterstitialAdShowFailedEvent.Invoke(error);
        });
        return;
    }
    // The ad is spent before its outcome is known; a show that fails or stays silent uses it up
    // too.
    s.stock = Stock::Empty;
    StartShow(Unit::Interstitial);
}

// ---- Rewarded videos

void IronSourceAgent::LoadRewardedVideo() {
    UnitState& s = state(Unit::RewardedVideo);
    // Makes repeated calls harmless: with a load outstanding or an ad ready, nothing happens.
    if (!s.initialized || s.stock != Stock::Empty) return;
    IronSourceOutcome outcome = NextLoad(Unit::RewardedVideo);
    s.stock = Stock::Loading;
    if (outcome.kind == IronSourceOutcome::Kind::Silent) {
        Note(Unit::RewardedVideo, "load_unanswered");
        return;
    }
    bool fill = outcome.kind == IronSourceOutcome::Kind::Fill;
    Deliver(outcome.after, [this, &s, fill, error = outcome.error] {
        // A failed load is not retried on a timer. The stock stays empty until a refused show
        // calls LoadRewardedVideo again.
        s.stock = fill ? Stock::Ready : Stock::Empty;
        if (fill)
            Note(Unit::RewardedVideo, "loaded");
        else
            NoteError(Unit::RewardedVideo, "load_failed", error);
        events_.onRewardedVideoAvailabilityChangedEvent.Invoke(fill);
    });
}

bool IronSourceAgent::isRewardedVideoAvailable() {
    Record("isRewardedVideoAvailable");
    return state(Unit::RewardedVideo).stock == Stock::Ready;
}

void IronSourceAgent::showRewardedVideo() {
    Record("showRewardedVideo");
    ++requests_[static_cast<int>(Unit::RewardedVideo)];
    UnitState& s = state(Unit::RewardedVideo);
    std::optional<IronSourceError> refusal;
    if (!s.initialized)
        refusal = kNotInitialized;
    else if (show_)
        refusal = kAlreadyShowing;
    else if (s.stock != Stock::Ready)
        refusal = kNoAdToShow;
    if (refusal) {
        Deliver(0.0, [this, error = *refusal] {
            NoteError(Unit::RewardedVideo, "show_failed", error);
            events_.onRewardedVideoAdShowFailedEvent.Invoke(error);
            LoadRewardedVideo();  // the network loads again when it had none to show
        });
        return;
    }
    s.stock = Stock::Empty;
    // Queued before StartShow queues its own step, so availability turns false before the opened
    // event even when the show has no delay.
    Deliver(0.0, [this] { events_.onRewardedVideoAvailabilityChangedEvent.Invoke(false); });
    StartShow(Unit::RewardedVideo);
}

// ---- Playing an ad

void IronSourceAgent::StartShow(Unit unit) {
    IronSourceOutcome outcome = NextShow(unit);
    switch (outcome.kind) {
        // show_ is set now and not in Open, so a second show requested during the delay is refused
        // with kAlreadyShowing. The failing and silent cases leave it unset and block nobody.
        case IronSourceOutcome::Kind::Fill:
            show_ = Show{};  // not emplace(): clang 14 cannot tell Show default-constructible there
            show_->unit = unit;
            show_->outcome = outcome;
            Deliver(outcome.after, [this] { Open(); });
            break;
        case IronSourceOutcome::Kind::Fail:
            Deliver(outcome.after, [this, unit, error = outcome.error] {
                NoteError(unit, "show_failed", error);
                if (unit == Unit::Interstitial) {
                    events_.onInterstitialAdShowFailedEvent.Invoke(error);
                } else {
                    events_.onRewardedVideoAdShowFailedEvent.Invoke(error);
                    LoadRewardedVideo();
                }
            });
            break;
        case IronSourceOutcome::Kind::Silent:
            Note(unit, "show_unanswered");  // the ad is spent and nothing is ever heard of it
            break;
    }
}

void IronSourceAgent::Open() {
    // show_ is set here: StartShow fills it before queuing this step, and Pump finishes only shows
    // that are open.
    Show& show = *show_;
    show.open = true;
    show.endsAt = Now() + show.outcome.watch;
    // A skip must fall before the end. Opened at 100 with watch 30 and skipAfter 10, the ad ends
    // at 130 and is skipped at 110; with skipAfter 30 it plays to its end.
    if (show.outcome.skipAfter >= 0.0 && show.outcome.skipAfter < show.outcome.watch)
        show.skipsAt = Now() + show.outcome.skipAfter;
    bool rewarded = show.unit == Unit::RewardedVideo;
    show.screen = std::make_unique<IronSourceAdScreen>(
        rewarded ? "Simulated rewarded video" : "Simulated interstitial", [this] { Tap(); },
        [this] { Close(); });
    show.screen->ShowCountdown(show.outcome.watch);
    Note(show.unit, "opened");
    // Copied first, so nothing is read through `show` once the handlers have run.
    bool clicked = show.outcome.clicked;
    if (rewarded) {
        events_.onRewardedVideoAdOpenedEvent.Invoke();
        events_.onRewardedVideoAdStartedEvent.Invoke();
    } else {
        events_.onInterstitialAdOpenedEvent.Invoke();
        events_.onInterstitialAdShowSucceededEvent.Invoke();
    }
    if (clicked) Tap();
}

void IronSourceAgent::Tap() {
    // Taps count only while the ad is open. Each one is logged and raises its event, and the ad
    // plays on.
    if (!show_ || !show_->open) return;
    Note(show_->unit, "clicked");
    if (show_->unit == Unit::RewardedVideo)
        events_.onRewardedVideoAdClickedEvent.Invoke(IronSourcePlacement());
    else
        events_.onInterstitialAdClickedEvent.Invoke();
}

void IronSourceAgent::EndCountdown() {
    Show& show = *show_;
    show.ended = true;
    // Used only when the player does not close the ad: ended at 130 with closeAfter 2, it closes
    // at 132.
    show.closesAt = Now() + show.outcome.closeAfter;
    bool rewarded = show.unit == Unit::RewardedVideo;
    Unit unit = show.unit;
    auto reward = show.outcome.reward;
    // Default means a reward at the end for a rewarded video and none for an interstitial. Only
    // the local copy changes, so FinishShow still sees Default and gives no second reward.
    if (reward == IronSourceOutcome::Reward::Default)
        reward = rewarded ? IronSourceOutcome::Reward::AtEnd : IronSourceOutcome::Reward::Never;
    show.screen->ShowClose(rewarded ? "Reward earned" : "Thanks for watching");
    Note(unit, "ended");
    if (rewarded) events_.onRewardedVideoAdEndedEvent.Invoke();
    if (reward == IronSourceOutcome::Reward::AtEnd) Reward(unit);
}

void IronSourceAgent::Close() {
    // Ignored before the countdown has ended. It only leaves a mark for Pump, because FinishShow
    // destroys the screen whose button click is still running.
    if (show_ && show_->open && show_->ended) show_->closing = true;
}

void IronSourceAgent::FinishShow() {
    // The show is moved out and show_ cleared before any event, so a handler of the closed event
    // can start another ad without being refused as already showing.
    Show show = std::move(*show_);
    show_.reset();
    show.screen.reset();
    Note(show.unit, show.skipped ? "skipped" : "closed");
    if (show.unit == Unit::RewardedVideo)
        events_.onRewardedVideoAdClosedEvent.Invoke();
    else
        events_.onInterstitialAdClosedEvent.Invoke();
    // A panel destroyed before the end sets neither flag and earns nothing. The unit is captured
    // because this show is gone when the reward arrives.
    if ((show.ended || show.skipped) && show.outcome.reward == IronSourceOutcome::Reward::AfterClose)
        Deliver(show.outcome.rewardLag, [this, unit = show.unit] { Reward(unit); });
    if (show.unit == Unit::RewardedVideo) LoadRewardedVideo();
}

void IronSourceAgent::Reward(Unit unit) {
    // Both units log the placement's name and amount, but only the rewarded event passes the
    // placement on.
    IronSourcePlacement placement;
    Note(unit, "rewarded",
         {{"reward_name", placement.getRewardName()}, {"reward_amount", placement.getRewardAmount()}});
    if (unit == Unit::RewardedVideo)
        events_.onRewardedVideoAdRewardedEvent.Invoke(placement);
    else
        events_.onInterstitialAdRewardedEvent.Invoke();
}

// ---- Banners

void IronSourceAgent::loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position) {
    LoadBanner(size, position, "");
}

void IronSourceAgent::loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position,
                                 const std::string& placementName) {
    // The space makes the placement a word of its own in the journal entry.
    LoadBanner(size, position, " " + placementName);
}

void IronSourceAgent::LoadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position,
                                 std::string placement) {
    Record("loadBanner " + std::to_string(size.getWidth()) + "x" + std::to_string(size.getHeight()) + " " +
           ToString(position) + placement);
    // Counted at the request, which is why Note does not add one to a banner's load steps.
    ++requests_[static_cast<int>(Unit::Banner)];
    if (!state(Unit::Banner).initialized) {
        Deliver(0.0, [this] {
            NoteError(Unit::Banner, "load_failed", kNotInitialized);
            events_.onBannerAdLoadFailedEvent.Invoke(kNotInitialized);
        });
        return;
    }
    // There is no stock to check, so each call on an initialised unit takes an outcome of its own,
    // even while an earlier load is outstanding.
    IronSourceOutcome outcome = NextLoad(Unit::Banner);
    if (outcome.kind == IronSourceOutcome::Kind::Fill) {
        Deliver(outcome.after, [this, clicked = outcome.clicked] {
            bannerShown_ = true;
            Note(Unit::Banner, "loaded");
            events_.onBannerAdLoadedEvent.Invoke();
            // A scripted click follows the loaded event within the same delivery, and leaving the
            // application follows the click.
            if (!clicked) return;
            Note(Unit::Banner, "clicked");
            events_.onBannerAdClickedEvent.Invoke();
            events_.onBannerAdLeftApplicationEvent.Invoke();
        });
    } else if (outcome.kind == IronSourceOutcome::Kind::Fail) {
        Deliver(outcome.after, [this, error = outcome.error] {
            NoteError(Unit::Banner, "load_failed", error);
            events_.onBannerAdLoadFailedEvent.Invoke(error);
        });
    } else {
        Note(Unit::Banner, "load_unanswered");
    }
}

void IronSourceAgent::hideBanner() {
    Record("hideBanner");
    bannerShown_ = false;
}

void IronSourceAgent::destroyBanner() {
    Record("destroyBanner");
    // The unit stays initialised, so a later loadBanner needs no new init.
    bannerShown_ = false;
}

// ---- The frame

void IronSourceAgent::Pump() {
    // An open ad takes at most one of these steps a frame, so its end and its close fall in
    // different frames even with closeAfter 0. The panel is checked first because the later steps
    // use it. The skip comes before the end: a long frame that passes both skipsAt 110 and endsAt
    // 130 counts as a skip.
    if (show_ && show_->open) {
        if (!show_->screen->alive()) {
            FinishShow();  // the panel was taken away: the ad is gone
        } else if (!show_->ended && show_->skipsAt >= 0.0 && Now() + 1e-6 >= show_->skipsAt) {
            show_->skipped = true;  // the viewer closes the ad before its end
            FinishShow();
        } else if (!show_->ended) {
            double left = show_->endsAt - Now();
            // The small margin absorbs rounding in the clock, so an end missed by a fraction of a
            // microsecond does not cost another frame.
            if (left <= 1e-6)
                EndCountdown();
            else
                show_->screen->ShowCountdown(left);
        } else if (show_->closing || (!playerCloses_ && Now() + 1e-6 >= show_->closesAt)) {
            FinishShow();
        }
    }

    // Only what is due now; what these callbacks cause waits for the next frame.
    double now = Now() + 1e-6;
    auto split = std::stable_partition(deliveries_.begin(), deliveries_.end(),
                                       [now](const Delivery& d) { return d.due > now; });
    // Moved out of deliveries_ before anything runs, because a callback may call Deliver, and
    // growing the vector during the loop would invalidate its iterators.
    std::vector<Delivery> due(std::make_move_iterator(split), std::make_move_iterator(deliveries_.end()));
    deliveries_.erase(split, deliveries_.end());
    // Earliest first, then in queuing order. At time 2.0, answers due at 2.0, 1.5 and 3.0 run as
    // 1.5, then 2.0, while 3.0 stays queued.
    std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& d : due) Engine::SafeCall(d.action, "An IronSource callback");
}
