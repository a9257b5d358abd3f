/*
 * Registers one component as the instance and starts AppsFlyer when Init is called. Init hands
 * over the key and app identifier before starting the SDK, and marks AppsFlyer as started in
 * AnalyticService before sending the session event.
 */
#include "services/AppsFlyerService.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "services/AnalyticService.h"
#include "services/startup/GameInitialManager.h"

using AppsFlyerSDK::AppsFlyer;

AppsFlyerService* AppsFlyerService::Instance() {
    if (!instance) Engine::Debug::LogError("AppsFlyerService: no instance is registered in the scene");
    return instance.get();
}

void AppsFlyerService::Awake() {
    // The second test lets the registered component pass through again without destroying itself.
    if (instance && instance.get() != this) {
        Engine::Destroy(*this);
        return;
    }
    instance = this;
}

void AppsFlyerService::Init() {
    Engine::Debug::Log("Appsflyer Init:");
    const InitialSettingData* settings = GameInitialManager::Instance().InitSettingData();
    // Without settings the key is empty and the calls below still run.
    std::string devKey = settings ? settings->appsflyer_dev_key : std::string();
    AppsFlyer::setAppsFlyerKey(devKey);
    AppsFlyer::setAppID(Engine::Application::identifier());
    AppsFlyer::init(devKey);
    AppsFlyer::getConversionData("StartUp");
    AppsFlyer::trackAppLaunch();
    AnalyticService::Instance().SetIsInitAppFlyerSuccess(true);
    AppsFlyer::trackRichEvent("af_open_session", {{"af_count", "1"}});
}
