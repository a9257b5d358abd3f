/*
 * Holds the events through which the agent answers; it raises them from Pump or from a direct Tap.
 * A played interstitial raises opened, show succeeded and closed. A rewarded video raises opened,
 * started, ended, rewarded and closed, unless its outcome moves the reward after the close or
 * drops it.
 */
#pragma once
#include "engine/ui/Event.h"
#include "sdk/ironsource/IronSourceError.h"
#include "sdk/ironsource/IronSourcePlacement.h"

// The network's callbacks. Listeners are called on the main thread, in the order they were added.
class IronSourceEvents {
public:
    // The events of the current runtime.
    static IronSourceEvents& Instance();

    Engine::UI::Event<> onInterstitialAdReadyEvent;
    Engine::UI::Event<IronSourceError> onInterstitialAdLoadFailedEvent;
    Engine::UI::Event<> onInterstitialAdShowSucceededEvent;
    Engine::UI::Event<IronSourceError> onInterstitialAdShowFailedEvent;
    Engine::UI::Event<> onInterstitialAdClickedEvent;
    Engine::UI::Event<> onInterstitialAdOpenedEvent;
    Engine::UI::Event<> onInterstitialAdClosedEvent;
    // Raised only when the show's outcome asks for a reward.
    Engine::UI::Event<> onInterstitialAdRewardedEvent;

    Engine::UI::Event<> onRewardedVideoAdOpenedEvent;
    Engine::UI::Event<> onRewardedVideoAdClosedEvent;
    // True when a load has filled; false when a load fails or a show takes the ad.
    Engine::UI::Event<bool> onRewardedVideoAvailabilityChangedEvent;
    Engine::UI::Event<> onRewardedVideoAdStartedEvent;
    Engine::UI::Event<> onRewardedVideoAdEndedEvent;
    Engine::UI::Event<IronSourcePlacement> onRewardedVideoAdRewardedEvent;
    Engine::UI::Event<IronSourceError> onRewardedVideoAdShowFailedEvent;
    Engine::UI::Event<IronSourcePlacement> onRewardedVideoAdClickedEvent;

    Engine::UI::Event<> onBannerAdLoadedEvent;
    Engine::UI::Event<IronSourceError> onBannerAdLoadFailedEvent;
    Engine::UI::Event<> onBannerAdClickedEvent;
    Engine::UI::Event<> onBannerAdScreenPresentedEvent;
    Engine::UI::Event<> onBannerAdScreenDismissedEvent;
    Engine::UI::Event<> onBannerAdLeftApplicationEvent;
};
