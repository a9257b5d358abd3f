#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Event.h"
#include "services/settings/InitialSettingData.h"
#include "utils/SingletonMono.h"

class UserPropertiesTracker;

// Brings the services up in the start scene: reads the build settings, makes the main-thread queue,
// starts Firebase, and a tenth of a second later sets the logging switch, shows or hides the debug
// console, starts the ad coordinator and AppsFlyer. Owns the remote-configuration defaults and logs the
// fetched values.
class GameInitialManager : public Quorvale::Utils::SingletonMono<GameInitialManager> {
public:
    // Set in the scene: the build settings text (empty: none assigned) and the debug console's root.
    std::optional<std::string> settingJson;
    Engine::Ref<Engine::GameObject> gmCommand;

    std::shared_ptr<InitialSettingData> initSettingData;
    bool errorConfig = false;

    // How start-up reaches the ad coordinator, which lives above the services: the ads library (or the
    // host that links it) sets this to call AdHelper::Instance().Initialize(appKey, tracker). Unset,
    // the game runs without ads and says so in the start-up log. Cleared with each runtime.
    static std::function<void(const std::string& appKey, UserPropertiesTracker* tracker)> startAdCoordinator;

    // The parsed settings; null when they could not be read.
    const InitialSettingData* InitSettingData() const { return initSettingData.get(); }
    bool IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }
    void ShowLog(std::string_view log) const;
    void ShowGM(bool isShow);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void CheckFirebaseDependencyFinish(bool result);
    void OnRemoteConfigFetchComplete(bool result);
    void SetDefaultValueForRemoteConfig();

private:
    Engine::Routine RoutineInitService();
    void InitialService();
    void ReadSettings();

    Engine::UI::Event<bool>::ListenerId dependencyListener_ = 0;
    Engine::UI::Event<bool>::ListenerId fetchListener_ = 0;
};
