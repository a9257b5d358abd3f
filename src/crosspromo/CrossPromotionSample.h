#pragma once
#include <string_view>

#include "crosspromo/InHouseCrossPromotionProvider.h"
#include "engine/core/MonoBehaviour.h"

namespace Quorvale::CrossPromotion {

// Starts the cross promotion and, once the plug-in reports the chosen kind of ad ready, shows one,
// logging every step in the engine log.
class CrossPromotionSample : public Engine::MonoBehaviour {
public:
    enum class AdKind { None, Interstitial, RewardVideo, Banner };

    // Set in the scene: the ad shown once it is ready.
    AdKind showOnReady = AdKind::RewardVideo;

    void Start() override;
    void OnDestroy() override;

private:
    void Show(AdKind kind);
    static void Finished(std::string_view what, bool watched);

    Event<>::ListenerId interstitialListener_ = 0;
    Event<>::ListenerId rewardVideoListener_ = 0;
    bool shown_ = false;
};

}  // namespace Quorvale::CrossPromotion
