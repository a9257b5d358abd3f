/*
 * Each waiting rule is a flag that a coroutine sets back to true once its delay has passed. An
 * interstitial request first updates the round count, then needs all four flags, and only then
 * restarts its spacing and calls the coordinator. A rewarded-video request is not held back by any
 * flag, but closes the one that keeps interstitials away from it.
 */
#include "ads/AdsSettingManager.h"

#include <string>
#include <utility>

#include "ads/AdHelper.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

using Quorvale::Utils::AdHelper;

void AdsSettingManager::Attached() {
    // The duplicate leaves before it can replace the registered instance or mark its own object to
    // survive scene loads.
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void AdsSettingManager::TimerShowFSBeforFirst() {
    StartCoroutine(FirstShowTimer());
}

Engine::Routine AdsSettingManager::FirstShowTimer() {
    co_await Engine::WaitForSecondsRealtime{static_cast<float>(DelayBeforeFirstFS)};
    isShowBeforeFirstFS = true;
}

Engine::Routine AdsSettingManager::SpacingTimer() {
    co_await Engine::WaitForSecondsRealtime{static_cast<float>(DelayBetweenFS)};
    isShowDelayBetweenFS = true;
}

Engine::Routine AdsSettingManager::RewardedVideoTimer() {
    co_await Engine::WaitForSecondsRealtime{static_cast<float>(DelayBetweenRVAndFS)};
    isShowDelayBetweenRVAndFS = true;
}

void AdsSettingManager::ShowFullScreenVideoAds(int NumNodeDie, Callback successCallback,
                                               Callback failCallback,
                                               Quorvale::Utils::ClickShowAdsType clickShowAdsType) {
    // Every round counts, whether or not the other gates let this one show.
    bool gamesGate = NumNodeDie > NumNodeMaxDieEarly || countDieEarly >= MaxGamesBetweenFS;
    // With a maximum of 3, short rounds take the count from 1 to 2 to 3, and the third opens the
    // gate and resets it to 1. A long round resets it too.
    if (gamesGate)
        countDieEarly = 1;
    else
        ++countDieEarly;
    isShowMaxGamesBetweenFS = gamesGate;

    if (!isShowBeforeFirstFS || !isShowDelayBetweenFS || !isShowMaxGamesBetweenFS ||
        !isShowDelayBetweenRVAndFS)
        return;

    isShowDelayBetweenFS = false;
    StopCoroutine(timerDelayBetweenFS);
    timerDelayBetweenFS = StartCoroutine(SpacingTimer());
    Engine::Debug::Log("ShowInterstitial " + std::to_string(NumNodeDie));
    if (AdHelper* ads = AdHelper::Instance())
        ads->ShowInterstitial(std::move(successCallback), std::move(failCallback), clickShowAdsType);
}

bool AdsSettingManager::AdOnScreen() const {
    AdHelper* ads = AdHelper::Instance();
    return ads && ads->AdOnScreen();
}

void AdsSettingManager::ShowRewardVideoAds(Quorvale::Utils::RewardType type, Callback onWatched,
                                           Callback onFailed) {
    isShowDelayBetweenRVAndFS = false;
    // Without this stop, an earlier timer would reopen the gate too soon: requests at 0 and 10
    // seconds with a 15-second delay must reopen it at 25, not 15.
    StopCoroutine(timerShowDelayBetweenRVAndFS);
    timerShowDelayBetweenRVAndFS = StartCoroutine(RewardedVideoTimer());
    if (AdHelper* ads = AdHelper::Instance())
        ads->ShowRewardVideo(type, std::move(onWatched), std::move(onFailed));
}
