/*
 * Brings up the game's services from the build settings and reacts as Firebase gets ready. Start
 * reads the settings, starts the Firebase check and leaves ads and AppsFlyer to a short coroutine,
 * which gives up if the settings were unusable. Firebase does not depend on that outcome and is
 * started either way. It reports back through two events: a passed check installs the Remote
 * Config defaults, and a finished fetch logs the values in force.
 */
#include "services/startup/GameInitialManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Event.h"
#include "sdk/firebase/FirebaseRemoteConfig.h"
#include "services/AppsFlyerService.h"
#include "services/Development.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"
#include "utils/DoOnMainThread.h"

using Engine::Debug;
using Engine::LogType;
using Quorvale::Utils::DoOnMainThread;
using Quorvale::Utils::SingletonMono;

std::function<void(const std::string&, UserPropertiesTracker*)> GameInitialManager::startAdCoordinator;

namespace {

// The constant exists so that its initializer runs during static initialization and registers the
// reset, which drops the coordinator callback along with whatever it captured.
const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] { GameInitialManager::startAdCoordinator = nullptr; });
    return true;
}();

}  // namespace

void GameInitialManager::ShowLog(std::string_view log) const {
    if (IsCanShowLog()) Debug::LogWarning("GameInitialManager->" + std::string(log));
}

void GameInitialManager::ShowGM(bool isShow) {
    if (gmCommand) gmCommand->SetActive(isShow);
}

void GameInitialManager::OnEnable() {
    // The returned ids are kept for OnDisable; the lambdas capture this, so they must be removed
    // before the component goes away.
    dependencyListener_ = FirebaseManager::onCheckFirebaseDependencyFinish.AddListener(
        [this](bool r) { CheckFirebaseDependencyFinish(r); });
    fetchListener_ = FirebaseManager::onRemoteConfigFetchComplete.AddListener(
        [this](bool r) { OnRemoteConfigFetchComplete(r); });
}

void GameInitialManager::OnDisable() {
    FirebaseManager::onCheckFirebaseDependencyFinish.RemoveListener(dependencyListener_);
    FirebaseManager::onRemoteConfigFetchComplete.RemoveListener(fetchListener_);
}

void GameInitialManager::ReadSettings() {
    if (!settingJson) {
        errorConfig = true;
        return;
    }
    try {
        // Parse returns an empty pointer for blank text and throws for malformed text; both end in
        // errorConfig, the flag the coroutine tests.
        initSettingData = InitialSettingData::Parse(*settingJson);
        if (!initSettingData) errorConfig = true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Zel GameInitialManager Exception:") + e.what());
        errorConfig = true;
    }
}

void GameInitialManager::Start() {
    ReadSettings();
    // Main-thread dispatch is set up first because the check that Init starts ends on a worker
    // thread, while its event is raised on the main thread.
    SingletonMono<DoOnMainThread>::Instance().Initial();
    if (FirebaseManager* firebase = SingletonMono<FirebaseManager>::instance()) firebase->Init();
    StartCoroutine(RoutineInitService());
    if (gmCommand) gmCommand->SetActive(false);
}

Engine::Routine GameInitialManager::RoutineInitService() {
    co_await Engine::WaitForSeconds{0.1f};
    // InitialService dereferences initSettingData without a test, so this exit keeps a null record
    // from reaching it.
    if (errorConfig) {
        ShowLog(
            "Zel Cannot Initial any Service dueto Error setting Json, please drag "
            "BuildGame/BuildSetting.json to "
            "GameInitialManager->settingJson");
        co_return;
    }
    InitialService();
}

void GameInitialManager::InitialService() {
    ShowLog("GameInitialManager:InitialService");
    Development::SetActiveLog(initSettingData->enable_log_analytics);
    ShowGM(initSettingData->enable_gm_tool);
    // The tracker passed on is null when the scene has none, so a coordinator has to accept that.
    if (startAdCoordinator)
        startAdCoordinator(initSettingData->ironsrc_android_key, UserPropertiesTracker::Instance());
    else
        ShowLog("no ad coordinator in this build: ads stay off");
    if (AppsFlyerService* appsFlyer = AppsFlyerService::Instance()) appsFlyer->Init();
    ShowLog("Finish Initilal all third party services");
}

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
    if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
    Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogType::Warning);
    // A default answers GetValue while there is no fetched value for its key, so the types suit
    // the getters used after the fetch: 1 is read as a long, 2.0 as a double.
    Firebase::RemoteConfig::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync({
        {"zel_test_value", "default value"},
        {"default_max_games_between_interstitial_ads", std::int32_t{1}},
        {"delay_in_seconds_between_interstitial_ads", 2.0},
        {"variable_not_setup_in_remote_config", "not setup variable"},
    });
}

// This runs for a failed fetch too; the reads then give values activated earlier or the defaults.
void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
    Development::Log(
        std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"),
        LogType::Warning);
    auto& config = Firebase::RemoteConfig::FirebaseRemoteConfig::DefaultInstance();
    std::string testValue = config.GetValue("zel_test_value").StringValue();
    std::int64_t maxGames = config.GetValue("default_max_games_between_interstitial_ads").LongValue();
    double delay = config.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue();
    std::string notSetUp = config.GetValue("variable_not_setup_in_remote_config").StringValue();
    Development::Log("Get Remote Config ==>" + testValue + "," + std::to_string(maxGames) + "," +
                         Sdk::NumberText(delay) + "," + notSetUp,
                     LogType::Warning);
}
