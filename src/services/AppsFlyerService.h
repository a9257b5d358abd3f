#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

// Starts AppsFlyer attribution at service start-up. The first one created is the instance; a later
// one removes itself (the component only).
class AppsFlyerService : public Engine::MonoBehaviour {
public:
    // The registered component; null, with an error line, when there is none.
    static AppsFlyerService* Instance();

    // Run once by start-up, after the ad coordinator.
    void Init();

    void Awake() override;

protected:
    static inline Engine::Ref<AppsFlyerService> instance;
};
