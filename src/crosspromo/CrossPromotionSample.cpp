/*
 * Shows at most one ad and logs its progress. Start subscribes to the helper's two ready events
 * and then initialises it; a ready event that suits showOnReady leads to Show, which requests the
 * ad, and the outcome comes back through Finished. OnDestroy unsubscribes with the listener ids
 * that Start stored.
 */
#include "crosspromo/CrossPromotionSample.h"

#include <string>

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"

namespace Quorvale::CrossPromotion {

namespace {

constexpr const char* kPrefix = "[CrossPromotionSample] ";

}  // namespace

void CrossPromotionSample::Start() {
    auto& helper = InHouseCrossPromotionHelper::Instance();
    // Tested in each callback before the component is touched; without a component, a ready event
    // is only logged.
    Engine::Ref<CrossPromotionSample> self(this);
    interstitialListener_ = helper.OnIntertitialInitEvent.AddListener([self] {
        Engine::Debug::Log(std::string(kPrefix) + "interstitial ready");
        if (self && self->showOnReady == AdKind::Interstitial) self->Show(AdKind::Interstitial);
    });
    rewardVideoListener_ = helper.OnRewardVideoInitEvent.AddListener([self] {
        Engine::Debug::Log(std::string(kPrefix) + "reward video ready");
        // Banner has no listener of its own here, so it is shown on the reward video event too.
        if (self && self->showOnReady != AdKind::None && self->showOnReady != AdKind::Interstitial)
            self->Show(self->showOnReady);
    });
    Engine::Debug::Log(std::string(kPrefix) + "starting the cross promotion");
    // Comes after both AddListener calls, so an event raised during initialisation already finds
    // its listener.
    helper.Initialize();
}

void CrossPromotionSample::OnDestroy() {
    if (!InHouseCrossPromotionHelper::IsInstanceValid()) return;
    auto& helper = InHouseCrossPromotionHelper::Instance();
    helper.OnIntertitialInitEvent.RemoveListener(interstitialListener_);
    helper.OnRewardVideoInitEvent.RemoveListener(rewardVideoListener_);
}

void CrossPromotionSample::Show(AdKind kind) {
    // The flag is set before the request and never cleared, so a repeated ready event does
    // nothing, even after a failed ad.
    if (shown_) return;
    shown_ = true;
    auto& helper = InHouseCrossPromotionHelper::Instance();
    switch (kind) {
        case AdKind::Interstitial:
            Engine::Debug::Log(std::string(kPrefix) + "showing an interstitial");
            // Captures nothing and calls a static method, so the result does not depend on this
            // component still existing.
            helper.ShowIntertitialAds([](bool watched) { Finished("interstitial", watched); });
            break;
        case AdKind::RewardVideo:
            Engine::Debug::Log(std::string(kPrefix) + "showing a reward video");
            helper.ShowRewardVideoAds([](bool watched) { Finished("reward video", watched); });
            break;
        case AdKind::Banner:
            Engine::Debug::Log(std::string(kPrefix) + "showing a banner");
            helper.ShowRewardBannerAds([](bool watched) { Finished("banner", watched); });
            break;
        case AdKind::None:
            break;
    }
}

void CrossPromotionSample::Finished(std::string_view what, bool watched) {
    Engine::Debug::Log(std::string(kPrefix) + std::string(what) + (watched ? " watched" : " failed"));
}

}  // namespace Quorvale::CrossPromotion
