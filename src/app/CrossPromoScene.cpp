#include "app/CrossPromoScene.h"

#include "app/StartScene.h"
#include "services/settings/InitialSettingData.h"

#include "crosspromo/CrossPromotionSample.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "sdk/crosspromo_plugin/InHouseAdsPlugin.h"

namespace {

constexpr int kBuildIndex = 10;
// Short enough that a few seconds of the demo see a reward video to its end.
constexpr float kRewardVideoSeconds = 2.0f;

void BuildCrossPromoScene() {
    if (!Sdk::InHouseAdsPlugin::Installed()) {
        Sdk::InHouseAdsPlugin::Options options;
        options.rewardVideoSeconds = kRewardVideoSeconds;
        Sdk::InHouseAdsPlugin::Install(options);
    }
    auto& camera = Engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();

    // Placed as the editor places it, so that the sample finds it rather than making one.
    auto& helper = Engine::GameObject::Create("InHouseCrossPromotionHelper")
                       .AddComponent<Quorvale::CrossPromotion::InHouseCrossPromotionHelper>();
    helper.isShowLog = true;
    // Its secret keys are configuration, from the build settings like every other key.
    if (auto settings = ReadBuildSettings()) {
        helper.androidSecretKey = settings->cpro_android_secret_key;
        helper.iosSecretKey = settings->cpro_ios_secret_key;
    } else {
        Engine::Debug::LogWarning("CrossPromoDemo: no build settings (" + BuildSettingsPath() +
                                  "): the cross promotion runs without its keys");
    }

    auto& sample = Engine::GameObject::Create("CrossPromotionSample")
                       .AddComponent<Quorvale::CrossPromotion::CrossPromotionSample>();
    sample.showOnReady = Quorvale::CrossPromotion::CrossPromotionSample::AdKind::RewardVideo;
}

}  // namespace

void RegisterCrossPromoScene(Engine::Runtime& runtime) {
    runtime.RegisterScene(kBuildIndex, "CrossPromoDemo", BuildCrossPromoScene);
}
