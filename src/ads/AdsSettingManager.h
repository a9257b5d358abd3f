#pragma once
#include <functional>

#include "ads/ClickShowAdsType.h"
#include "ads/RewardType.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// Decides whether the interstitial a screen asks for at the end of a round may be shown, and passes the
// screens' rewarded videos on to the ad coordinator. Four gates, all in real time so that slow motion
// or a paused game does not stretch them: a delay after start before the first interstitial, a spacing
// between interstitial requests, a spacing after a rewarded-video request, and a count that lets only
// every few short rounds end with an interstitial. One instance lives for the whole run: the first one
// registers itself when it is created and is kept across scene loads; a later one destroys its object.
class AdsSettingManager : public Engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    // The registered instance; empty before one is created and after it is destroyed.
    static AdsSettingManager* Instance() { return instance.get(); }

    // Set in the scene.
    int DelayBeforeFirstFS = 30;
    int DelayBetweenFS = 30;
    int NumNodeMaxDieEarly = 5;
    int MaxGamesBetweenFS = 3;
    int DelayBetweenRVAndFS = 15;

    // Asks for an interstitial when every gate is open; otherwise nothing happens and neither callback runs.
    void ShowFullScreenVideoAds(int NumNodeDie, Callback successCallback, Callback failCallback,
                                Quorvale::Utils::ClickShowAdsType clickShowAdsType);
    // Closes the rewarded-video gate for DelayBetweenRVAndFS seconds and asks for the rewarded video.
    void ShowRewardVideoAds(Quorvale::Utils::RewardType type, Callback onWatched, Callback onFailed);
    // An ad is on screen (the coordinator's answer; false without a coordinator).
    bool AdOnScreen() const;
    // Starts another first-show timer.
    void TimerShowFSBeforFirst();

    void Start() override { TimerShowFSBeforFirst(); }

protected:
    void Attached() override;

private:
    static inline Engine::Ref<AdsSettingManager> instance;

    Engine::Routine FirstShowTimer();
    Engine::Routine SpacingTimer();
    Engine::Routine RewardedVideoTimer();

    bool isShowBeforeFirstFS = false;
    bool isShowDelayBetweenFS = true;
    bool isShowMaxGamesBetweenFS = false;
    bool isShowDelayBetweenRVAndFS = true;
    Engine::Coroutine timerDelayBetweenFS;
    Engine::Coroutine timerShowDelayBetweenRVAndFS;
    int countDieEarly = 1;
};
