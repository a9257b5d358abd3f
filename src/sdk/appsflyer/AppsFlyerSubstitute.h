#pragma once
#include <string>

#include "engine/core/Runtime.h"
#include "sdk/common/CallJournal.h"

namespace AppsFlyerSDK {

// The local AppsFlyer of one runtime: its script, its journal and what it was given. Main thread only.
class AppsFlyerSubstitute : public Engine::EngineSystem {
public:
    struct Script {
        bool trackRichEventThrows = false;
    };

    static AppsFlyerSubstitute& Current();

    Script script;
    Sdk::CallJournal journal;

    // What the game set, for tests (never logged).
    std::string devKey;
    std::string appId;
    bool initialised = false;
};

}  // namespace AppsFlyerSDK
