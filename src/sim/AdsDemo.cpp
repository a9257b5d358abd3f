/*
 * Waits a set span of real time, asks the pacing component for one rewarded video, then counts and
 * prints whichever callback answers. The totals are printed at quit, and only if the request was
 * really made.
 */
#include "sim/AdsDemo.h"

#include <cstdio>

#include "ads/AdsSettingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

void AdsDemo::Say(const std::string& what) {
    std::printf("ads %s at %.1f s\n", what.c_str(), Engine::Time::realtimeSinceStartup());
    std::fflush(stdout);
}

Engine::Routine AdsDemo::Request() {
    co_await Engine::WaitForSecondsRealtime{requestAfter};
    AdsSettingManager* pacing = AdsSettingManager::Instance();
    if (!pacing) {
        Say("demo: no ad pacing component in the start scene, no request");
        co_return;
    }
    asked_ = true;
    Say("rewarded request");
    // The answer can come after this object is destroyed, so both callbacks hold a Ref, which then
    // tests false, and not a bare this.
    Engine::Ref<AdsDemo> self(this);
    pacing->ShowRewardVideoAds(
        Quorvale::Utils::RewardType::MultiplyRewards,
        [self] {
            if (!self) return;
            ++self->watched_;
            self->Say("rewarded watched");
        },
        [self] {
            if (!self) return;
            ++self->failed_;
            self->Say("rewarded failed");
        });
}

void AdsDemo::OnApplicationQuit() {
    if (asked_) std::printf("ads demo: watched=%d failed=%d\n", watched_, failed_);
}
